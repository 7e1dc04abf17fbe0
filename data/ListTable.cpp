/*
 * Presents one archive list as rows and columns of text. A table gets its records by copying or
 * moving them out of the archive, and the list index decides whether the event vector or the daily
 * vector is filled; the other stays empty. Header, cells and row count then follow that same test,
 * so the index must not disagree with the filled vector.
 */
#include "ListTable.h"

#include "CellText.h"
#include "EventCodes.h"

namespace cell {

// The coefficient is copied here, so later changes to the settings do not reach an existing table.
// List 14 takes the coefficient of channel 2.
ListTable::ListTable(int listIndex, const TSettingsBlock& settings, const QLocale& locale)
    : List(listIndex),
      Coefficient(settings.Coefficient[static_cast<std::size_t>(listChannel(listIndex))]),
      Formats(locale) {}

ListTable ListTable::copyOf(const TArchive& archive, const TSettingsBlock& settings, int listIndex,
                            const QLocale& locale) {
    ListTable table(listIndex, settings, locale);
    // Daily lists are numbered from 12 but stored from 0: list 14 is Daily[2].
    if (table.daily())
        table.Days = archive.Daily[static_cast<std::size_t>(listIndex - EventListCount)];
    else
        table.Events = archive.Events[static_cast<std::size_t>(listIndex)];
    return table;
}

ListTable ListTable::takeFrom(TArchive& archive, const TSettingsBlock& settings, int listIndex,
                              const QLocale& locale) {
    ListTable table(listIndex, settings, locale);
    // After the move the archive's own list must not be relied on to hold its records; the other
    // lists are untouched.
    if (table.daily())
        table.Days = std::move(archive.Daily[static_cast<std::size_t>(listIndex - EventListCount)]);
    else
        table.Events = std::move(archive.Events[static_cast<std::size_t>(listIndex)]);
    return table;
}

QString ListTable::title() const {
    return kindCaption(kind()) + QStringLiteral(" / ") + channelCaption(channel());
}

QStringList ListTable::header() const {
    return daily() ? dailyHeader() : eventHeader();
}

// The row is not checked, so it must be below rowCount(). Text is added to whatever out already
// holds.
void ListTable::appendCell(QString& out, std::size_t row, int column) const {
    if (daily())
        appendDailyCell(out, Days[row], column, Coefficient, Formats);
    else
        appendEventCell(out, Events[row], column, Coefficient, Formats);
}

QStringList ListTable::row(std::size_t row) const {
    QStringList cells;
    for (int column = 0; column < columnCount(); ++column) {
        // A fresh string for each column, since appendCell does not clear its target.
        QString text;
        appendCell(text, row, column);
        cells.append(std::move(text));
    }
    return cells;
}

// Works from its arguments alone, so a record outside any table can be formatted too. A column
// outside 0..2 adds nothing.
void ListTable::appendEventCell(QString& out, const TIntArch& record, int column, float coefficient,
                                const CellFormats& formats) {
    switch (column) {
    case 0:
        formats.appendDateTime(out, record.DateTime);
        break;
    case 1:
        out += eventName(record.Event);
        break;
    case 2:
        if (showsValue(record.Event))
            formats.appendValue(out, record.Value, coefficient);
        else
            out += eventName(record.Event);
        break;
    default:
        break;
    }
}

// Each extreme has its time before its value. The five cases must keep step with columnCount() and
// the daily header.
void ListTable::appendDailyCell(QString& out, const TExtArch& record, int column, float coefficient,
                                const CellFormats& formats) {
    switch (column) {
    case 0:
        formats.appendDate(out, record.Date);
        break;
    case 1:
        formats.appendTime(out, record.MinTime);
        break;
    case 2:
        formats.appendValue(out, record.MinValue, coefficient);
        break;
    case 3:
        formats.appendTime(out, record.MaxTime);
        break;
    case 4:
        formats.appendValue(out, record.MaxValue, coefficient);
        break;
    default:
        break;
    }
}

} // namespace cell
