#include "SummaryText.h"

#include "CellText.h"
#include "DateTime.h"

#include <cmath>

namespace summary {

namespace {

const QString nothing = QStringLiteral("—");
const QString openMark = QStringLiteral(" (не закрыт)");

QString countText(int count, const QLocale& locale) {
    return locale.toString(count);
}

QString periodText(const ExcursionPeriod& period, const QLocale& locale) {
    return durationText(period.days()) + QStringLiteral(", с ") +
           cell::dateTimeText(period.start, locale) + (period.open ? openMark : QString());
}

QString dailyText(uint16_t raw, TDateTime date, double time, float coefficient,
                  const QLocale& locale) {
    return cell::valueText(raw, coefficient, locale) + QStringLiteral(" В, ") +
           cell::dateText(date, locale) + u' ' + cell::timeText(time, locale);
}

QString optionalDate(const std::optional<TDateTime>& at, const QLocale& locale) {
    return at ? cell::dateText(*at, locale) : nothing;
}

} // namespace

QString title() {
    return QStringLiteral("Сводка");
}

QStringList captions() {
    QStringList lines{QStringLiteral("Провалов"),
                      QStringLiteral("Выходов за допуск"),
                      QStringLiteral("Включений питания"),
                      QStringLiteral("Время вне допуска"),
                      QStringLiteral("Самый долгий выход за допуск"),
                      QStringLiteral("Самый глубокий провал"),
                      QStringLiteral("Наименьшее суточное значение"),
                      QStringLiteral("Наибольшее суточное значение"),
                      QStringLiteral("Первая дата с данными"),
                      QStringLiteral("Последняя дата с данными")};
    for (int band = 0; band < DipBandCount; ++band)
        lines.append(QStringLiteral("Провалы ") + dipBandCaption(static_cast<DipBand>(band)));
    return lines;
}

QStringList values(const ChannelSummary& s, const TSettingsBlock& settings, const QLocale& locale) {
    const float coefficient = settings.Coefficient[static_cast<std::size_t>(s.channel & 3)];
    QStringList lines{countText(s.dips, locale), countText(s.excursions, locale),
                      countText(s.powerOns, locale)};
    lines.append(durationText(s.outOfToleranceDays) + (s.endsOpen() ? openMark : QString()));
    lines.append(s.longest ? periodText(*s.longest, locale) : nothing);
    if (s.deepestDip) {
        const double volts = s.deepestDip->record.Value * static_cast<double>(coefficient);
        lines.append(cell::valueText(s.deepestDip->record.Value, coefficient, locale) +
                     QStringLiteral(" В (") +
                     percentText(percentOfNominal(volts, nominalVolts(s.channel)), locale) +
                     QStringLiteral("), ") + cell::dateTimeText(s.deepestDip->at, locale));
    } else {
        lines.append(nothing);
    }
    lines.append(s.lowestDay ? dailyText(s.lowestDay->MinValue, s.lowestDay->Date,
                                         s.lowestDay->MinTime, coefficient, locale)
                             : nothing);
    lines.append(s.highestDay ? dailyText(s.highestDay->MaxValue, s.highestDay->Date,
                                          s.highestDay->MaxTime, coefficient, locale)
                              : nothing);
    lines.append(optionalDate(s.firstRecord, locale));
    lines.append(optionalDate(s.lastRecord, locale));
    for (const int count : s.dipBands)
        lines.append(countText(count, locale));
    return lines;
}

Table allChannels(const TArchive& archive, const TSettingsBlock& settings, const QLocale& locale) {
    Table table;
    table.header.append(QStringLiteral("Показатель"));
    const QStringList lines = captions();
    for (const QString& caption : lines)
        table.rows.push_back({caption});
    for (int channel = 0; channel < ChannelCount; ++channel) {
        table.header.append(cell::channelCaption(channel));
        const QStringList column =
            values(summarizeChannel(archive, settings, channel), settings, locale);
        for (std::size_t line = 0; line < table.rows.size(); ++line)
            table.rows[line].append(column[static_cast<qsizetype>(line)]);
    }
    return table;
}

QString dipClassNote() {
    return QStringLiteral(
        "Классы провалов по остаточному напряжению в процентах номинала, как в таблице "
        "провалов EN 50160. Длительность провалов прибор не сообщает, поэтому классы "
        "ориентировочные.");
}

QString durationText(double days) {
    const auto seconds = static_cast<long long>(std::llround(std::max(days, 0.0) * 86400.0));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString percentText(double percent, const QLocale& locale) {
    return locale.toString(percent, 'f', 1) + QStringLiteral(" %");
}

} // namespace summary
