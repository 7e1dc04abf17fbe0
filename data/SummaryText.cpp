/*
 * Turns channel summaries into texts and tables in the given locale. captions() and values() build
 * two lists that belong together by position alone, and allChannels() pairs them by index, so a
 * line added to one needs its partner at the same place in the other. dipTable() lays out one
 * channel's dips with totals, and allDipTables() stacks those tables for all channels. A value
 * that does not exist becomes a dash in values(), never an empty cell.
 */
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
    return durationText(period.days()) + QStringLiteral(", с ") + momentText(period.start, locale) +
           (period.open ? openMark : QString());
}

// One date but two times belong to a daily record, MinTime and MaxTime, so the caller passes the
// time that goes with the raw value it chose.
QString dailyText(uint16_t raw, TDateTime date, double time, float coefficient,
                  const QLocale& locale) {
    return cell::valueText(raw, coefficient, locale) + QStringLiteral(" В, ") +
           cell::dateText(date, locale) + u' ' + cell::timeText(time, locale);
}

QString deepestDipText(const DipPeriod& dip, int channel, float coefficient,
                       const QLocale& locale) {
    // The percentage is worked out from the unrounded volts, not from the text shown before it, so
    // rounding in the display does not carry over into it.
    const double volts = dip.record.Value * static_cast<double>(coefficient);
    return cell::valueText(dip.record.Value, coefficient, locale) + QStringLiteral(" В (") +
           percentText(percentOfNominal(volts, nominalVolts(channel)), locale) +
           QStringLiteral("), ") + momentText(dip.start, locale) + QStringLiteral(", ") +
           dipDurationText(dip, locale);
}

QString dipTimeText(const ChannelSummary& s, const QLocale& locale) {
    QString text = durationText(s.dipDays);
    if (s.openDips > 0)
        text += QStringLiteral(" (и %1 без «Вход в допуск»)").arg(countText(s.openDips, locale));
    return text;
}

QString optionalDate(const std::optional<TDateTime>& at, const QLocale& locale) {
    return at ? cell::dateText(*at, locale) : nothing;
}

} // namespace

QString title() {
    return QStringLiteral("Сводка");
}

// Eleven fixed lines, then one per dip band, then the line for copies: 12 + DipBandCount in all.
// values() appends in exactly this order.
QStringList captions() {
    QStringList lines{QStringLiteral("Провалов"),
                      QStringLiteral("Выходов за допуск"),
                      QStringLiteral("Включений питания"),
                      QStringLiteral("Время вне допуска"),
                      QStringLiteral("Время в провалах"),
                      QStringLiteral("Самый долгий выход за допуск"),
                      QStringLiteral("Самый глубокий провал"),
                      QStringLiteral("Наименьшее суточное значение"),
                      QStringLiteral("Наибольшее суточное значение"),
                      QStringLiteral("Первая дата с данными"),
                      QStringLiteral("Последняя дата с данными")};
    for (int band = 0; band < DipBandCount; ++band)
        lines.append(QStringLiteral("Провалы ") + dipBandCaption(static_cast<DipBand>(band)));
    lines.append(QStringLiteral("Повторы записей, не учтённые"));
    return lines;
}

QStringList values(const ChannelSummary& s, const TSettingsBlock& settings, const QLocale& locale) {
    // The mask keeps the index within 0..3 whatever the summary holds; a channel of 5 would read
    // the coefficient of channel 1 instead of memory past the array.
    const float coefficient = settings.Coefficient[static_cast<std::size_t>(s.channel & 3)];
    QStringList lines{countText(s.dips, locale), countText(s.excursions, locale),
                      countText(s.powerOns, locale)};
    lines.append(durationText(s.outOfToleranceDays) + (s.endsOpen() ? openMark : QString()));
    lines.append(dipTimeText(s, locale));
    lines.append(s.longest ? periodText(*s.longest, locale) : nothing);
    lines.append(s.deepestDip ? deepestDipText(*s.deepestDip, s.channel, coefficient, locale)
                              : nothing);
    // The lowest and highest values may come from different days, so each line takes the date and
    // time from its own record.
    lines.append(s.lowestDay ? dailyText(s.lowestDay->MinValue, s.lowestDay->Date,
                                         s.lowestDay->MinTime, coefficient, locale)
                             : nothing);
    lines.append(s.highestDay ? dailyText(s.highestDay->MaxValue, s.highestDay->Date,
                                          s.highestDay->MaxTime, coefficient, locale)
                              : nothing);
    lines.append(optionalDate(s.firstRecord, locale));
    lines.append(optionalDate(s.lastRecord, locale));
    // dipBands runs in DipBand order, the same order in which captions() adds its band lines.
    for (const int count : s.dipBands)
        lines.append(countText(count, locale));
    lines.append(countText(s.copies, locale));
    return lines;
}

// The rows are made first with only their caption, then each channel adds one cell to every row,
// so a finished row has ChannelCount + 1 cells, as the header does.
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
        // The loop is bounded by the captions, not by column: a values() list that is shorter
        // would be read past its end.
        for (std::size_t line = 0; line < table.rows.size(); ++line)
            table.rows[line].append(column[static_cast<qsizetype>(line)]);
    }
    return table;
}

QString dipTableTitle() {
    return QStringLiteral("Провалы по остаточному напряжению и длительности");
}

// Only the bottom sums are added up here. The right-hand totals come from dipBands and the corner
// from dips, so the table adds up only as long as the summary counts each dip in one cell, in that
// cell's band and in dips.
Table dipTable(const ChannelSummary& s, const QLocale& locale) {
    const QString total = QStringLiteral("Всего");
    Table table;
    table.header.append(QStringLiteral("Остаточное напряжение"));
    for (int duration = 0; duration < DipDurationCount; ++duration)
        table.header.append(dipDurationCaption(static_cast<DipDuration>(duration)));
    table.header.append(total);
    // The empty braces set the sums to zero; without them the additions below would start from
    // indeterminate values.
    std::array<int, DipDurationCount> columnSums{};
    for (int band = 0; band < DipBandCount; ++band) {
        QStringList row{dipBandCaption(static_cast<DipBand>(band))};
        const auto& counts = s.dipTable[static_cast<std::size_t>(band)];
        for (std::size_t duration = 0; duration < counts.size(); ++duration) {
            row.append(countText(counts[duration], locale));
            columnSums[duration] += counts[duration];
        }
        row.append(countText(s.dipBands[static_cast<std::size_t>(band)], locale));
        table.rows.push_back(row);
    }
    QStringList sums{total};
    for (const int sum : columnSums)
        sums.append(countText(sum, locale));
    sums.append(countText(s.dips, locale));
    table.rows.push_back(sums);
    return table;
}

Table allDipTables(const TArchive& archive, const TSettingsBlock& settings, const QLocale& locale) {
    Table all;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Table one = dipTable(summarizeChannel(archive, settings, channel), locale);
        // The header is taken once, from the first channel. This works because the headings of
        // dipTable() do not depend on the channel.
        if (all.header.isEmpty())
            all.header = QStringList{QStringLiteral("Канал")} + one.header;
        // The channel caption goes in front of every row, the totals row included, so that each
        // row can still be told apart once the tables are stacked.
        for (const QStringList& row : one.rows)
            all.rows.push_back(QStringList{cell::channelCaption(channel)} + row);
    }
    return all;
}

QString momentText(TDateTime value, const QLocale& locale) {
    return cell::dateText(value, locale) + u' ' + cell::timeText(value, locale);
}

// A missing end is handled before seconds() is asked for. That case and a duration of 0 s get the
// captions that also head the columns of dipTable(), so the wording agrees; any other duration is
// given as a number, for example 12 s.
QString dipDurationText(const DipPeriod& dip, const QLocale& locale) {
    if (!dip.end)
        return dipDurationCaption(DipDuration::NoBackIn);
    const long long seconds = dip.seconds();
    return seconds == 0 ? dipDurationCaption(DipDuration::Under1s)
                        : QStringLiteral("%1 с").arg(locale.toString(seconds));
}

QString dipClassNote() {
    return QStringLiteral(
        "Провал длится от «Выход за допуск» до следующего «Вход в допуск» списка провалов; "
        "часы прибора идут шагом в секунду, поэтому 0 с означает «менее 1 с». Остаточное "
        "напряжение — значение, записанное при «Выход за допуск», в процентах номинала; классы "
        "по остаточному напряжению — как в таблице провалов EN 50160. Таблица ориентировочная: "
        "прибор не измеряет действующее значение за полупериод. Повторы записей (файл, "
        "открытый дважды) учитываются один раз.");
}

// A negative duration counts as zero. Rounding comes before the split, so a product just under a
// whole second is not cut down and a carry reaches the minutes and hours. For 0.005 days there are
// 432 seconds: 432 / 3600 = 0, 432 / 60 % 60 = 7 and 432 % 60 = 12, giving 0:07:12. Hours are not
// reduced to days: 2.125 days are 183600 seconds, or 51:00:00.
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
