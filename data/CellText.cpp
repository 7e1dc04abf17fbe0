/*
 * Supplies the texts of the tables: captions, headers, event names and cells in the format of a
 * locale. Single values are formatted directly, while whole rows go through a CellFormats object
 * kept for each thread. That object calls dateText() and timeText() while it is being built, so
 * these must not use formatsFor() themselves, or they would come back to an object that is not
 * ready. longTimeFormat() is the common source of the time pattern for both ways.
 */
#include "CellText.h"

#include "CellFormats.h"
#include "DateTime.h"
#include "EventCodes.h"
#include "ListTable.h"
#include "NumberText.h"
#include "SettingsTable.h"

#include <array>
#include <optional>
#include <vector>

namespace cell {

namespace {

// Milliseconds are left out, so a moment less than a second after midnight counts as midnight too.
bool isMidnight(QTime time) {
    return time.hour() == 0 && time.minute() == 0 && time.second() == 0;
}

// The formats of the last locale asked for: callers format record after record in one locale.
const CellFormats& formatsFor(const QLocale& locale) {
    // Each thread has its own object, so no lock is needed. The returned reference holds only
    // until the same thread asks for another locale, which replaces the object.
    thread_local std::optional<CellFormats> formats;
    // A change in either the locale's equality or its name rebuilds the formats, and the
    // constructor then runs its probes again; switching between two locales record by record would
    // lose the gain.
    if (!formats || !(formats->locale() == locale) || formats->locale().name() != locale.name())
        formats.emplace(locale);
    return *formats;
}

} // namespace

QString kindCaption(int kind) {
    static const std::array<QString, 5> captions{
        QStringLiteral("Напряжения провалов"), QStringLiteral("Выходы за допуск"),
        QStringLiteral("Значения выходов за допуск"), QStringLiteral("Суточные значения"),
        QStringLiteral("Настройки")};
    // The test for negative values must come before the cast, which would turn -1 into a huge
    // index. An unknown kind gives an empty caption.
    return kind >= 0 && kind < static_cast<int>(captions.size())
               ? captions[static_cast<std::size_t>(kind)]
               : QString();
}

QString channelCaption(int channel) {
    if (channel < 0 || channel >= ChannelCount)
        return {};
    return QString::fromUtf8(device::Channels[static_cast<std::size_t>(channel)].caption);
}

// Three columns, the number that eventRow() passes on; a column added here needs a change there
// and in the cell writer. The same goes for dailyHeader() and dailyRow() with five.
QStringList eventHeader() {
    return {QStringLiteral("Дата и время"), QStringLiteral("Тип события"),
            QStringLiteral("Напряжение")};
}

QStringList dailyHeader() {
    return {QStringLiteral("Дата"), QStringLiteral("Время минимума"), QStringLiteral("Минимум"),
            QStringLiteral("Время максимума"), QStringLiteral("Максимум")};
}

QString eventName(uint8_t event) {
    switch (event) {
    case ecOutOfTolerance:
        return QStringLiteral("Выход за допуск");
    case ecPowerOn:
        return QStringLiteral("Включение питания");
    case ecBackInTolerance:
        return QStringLiteral("Вход в допуск");
    default:
        return QStringLiteral("Неизвестное событие");
    }
}

QString longTimeFormat(const QLocale& locale) {
    // The zone is the run of unquoted "t"; with it go the brackets around it and the blanks and
    // commas that join it to the rest: "HH:mm:ss, t", "Bh:mm:ss [t]", "t HH:mm:ss". A dot may end
    // a quoted word ("H:mm:ss 'ч'. t") and stays.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Each pass removes one zone and works out the quoting anew, because the removal shifts the
    // positions. As every pass takes out at least one character, the loop ends.
    for (;;) {
        std::vector<bool> quoted(size_t(format.size()));
        bool inQuote = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            if (format[i] == u'\'')
                inQuote = !inQuote;
            // The quote marks count as quoted themselves. A doubled quote switches the state twice
            // and leaves it as it was.
            quoted[size_t(i)] = inQuote || format[i] == u'\'';
        }
        // Positions outside the pattern answer false, so the code below may ask for begin - 1 at
        // the start and for end at the very end.
        const auto plain = [&](qsizetype i, QStringView among) {
            return i >= 0 && i < format.size() && !quoted[size_t(i)] && among.contains(format[i]);
        };
        qsizetype begin = 0;
        while (begin < format.size() && !plain(begin, u"t"))
            ++begin;
        if (begin == format.size())
            return format;
        qsizetype end = begin;
        while (plain(end, u"t"))
            ++end;
        // Brackets go only as a matching pair around the zone; taking one alone would leave the
        // other behind.
        if ((plain(begin - 1, u"(") && plain(end, u")")) ||
            (plain(begin - 1, u"[") && plain(end, u"]"))) {
            --begin;
            ++end;
        }
        // Joiners, no-break blanks among them, go from one side only: after a zone at the start,
        // otherwise before it. So "HH:mm:ss, t" becomes "HH:mm:ss", and a zone in the middle
        // leaves the separator that follows it.
        const QStringView joiners = u" \u00A0\u202F,";
        if (begin == 0) {
            while (plain(end, joiners))
                ++end;
        } else {
            while (plain(begin - 1, joiners))
                --begin;
        }
        format.remove(begin, end - begin);
    }
}

QString dateTimeText(TDateTime value, const QLocale& locale) {
    QString date = dateText(value, locale);
    const QTime time = timeOf(value);
    if (isMidnight(time))
        return date;
    return date + u' ' + locale.toString(time, longTimeFormat(locale));
}

QString dateText(TDateTime value, const QLocale& locale) {
    return locale.toString(dateOf(value), QLocale::ShortFormat);
}

// Midnight is written out here, unlike in dateTimeText(), which drops it.
QString timeText(double dayFraction, const QLocale& locale) {
    return locale.toString(timeOf(dayFraction), longTimeFormat(locale));
}

// Builds a number format for each call; rows use the one kept in CellFormats instead.
QString valueText(uint16_t raw, float coefficient, const QLocale& locale) {
    QString text;
    NumberFormat(locale).appendFixed(
        text, static_cast<double>(raw) * static_cast<double>(coefficient), 1);
    return text;
}

QString coefficientText(float coefficient, const QLocale& locale) {
    QString text;
    NumberFormat(locale).appendFixed(text, static_cast<double>(coefficient), 2);
    return text;
}

namespace {

// The cells of one record, built by the list's own cell writer.
template <typename Record, typename AppendCell>
QStringList recordRow(const Record& record, int columnCount, float coefficient,
                      const QLocale& locale, AppendCell appendCell) {
    // Fetched once for the row and used for all its cells, so appendCell must not cause
    // formatsFor() to switch to another locale meanwhile.
    const CellFormats& formats = formatsFor(locale);
    QStringList cells;
    for (int column = 0; column < columnCount; ++column) {
        QString text;
        appendCell(text, record, column, coefficient, formats);
        cells.append(std::move(text));
    }
    return cells;
}

} // namespace

QStringList eventRow(const TIntArch& record, float coefficient, const QLocale& locale) {
    return recordRow(record, 3, coefficient, locale, &ListTable::appendEventCell);
}

QStringList dailyRow(const TExtArch& record, float coefficient, const QLocale& locale) {
    return recordRow(record, 5, coefficient, locale, &ListTable::appendDailyCell);
}

QString deviceAddressCaption() {
    return QStringLiteral("Адрес прибора:");
}
QString archivePeriodCaption() {
    return QStringLiteral("Период архивации:");
}
QString secondsUnit() {
    return QStringLiteral("сек.");
}

QStringList channelLineCaptions() {
    return {QStringLiteral("Нижняя уставка:"), QStringLiteral("Верхняя уставка:"),
            QStringLiteral("Коэфициент:"), QStringLiteral("Уровень нуля:")};
}

// Builds a table for each call and takes one row from it. The channel is passed on without a range
// check here.
QStringList channelLineValues(const TSettingsBlock& settings, int channel, const QLocale& locale) {
    return SettingsTable(settings, locale).row(channel);
}

} // namespace cell
