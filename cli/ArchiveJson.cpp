/*
 * Writes the tables and the settings as indented JSON straight into the output's chunk, without
 * building a document in memory. Nested Block objects put in the brackets, commas and indentation,
 * while the append functions write the values, all into the one string that ChunkedOutput owns.
 * That string is passed on between records, so a block must not rely on earlier text still being
 * there. Blocks have to be closed from the innermost outwards, as nothing closes them on
 * destruction.
 */
#include "ArchiveJson.h"

#include "JsonText.h"

#include "data/DateTime.h"
#include "data/DeviceNumber.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace cli {

namespace {

// Enough blanks for the deepest line of the document.
constexpr std::string_view blanks = "                                        ";

// The deepest lines are the elements of "cells", at depth 6, which takes 24 blanks. The length is
// not checked against the constant, so deeper nesting than it covers would read past its end.
void indent(std::string& out, int depth) {
    out.append(blanks.data(), static_cast<std::size_t>(4 * depth));
}

// The members of an object or the elements of an array, one a line at its depth, in the
// indentation of QJsonDocument::Indented: four blanks a level.
class Block {
public:
    // The opening bracket is written at once, so a block must be built just where its value
    // belongs, normally right after next() of the block around it.
    Block(std::string& out, int depth, char open) : Out(out), Depth(depth), Close(open + 2) {
        Out += open;
        Out += '\n';
    }
    // The key of the next member, or the start of the next element with an empty key.
    std::string& next(const char* key = nullptr) {
        // The comma goes before every member but the first, so the last one needs no special
        // treatment.
        if (Count++ > 0)
            Out.append(",\n", 2);
        indent(Out, Depth + 1);
        if (key) {
            // Keys are written without escaping and must therefore be plain names.
            Out += '"';
            Out.append(key);
            Out.append("\": ", 3);
        }
        return Out;
    }
    void close() {
        // An empty block already has the line break after its opening bracket; a second one would
        // leave a blank line.
        if (Count > 0)
            Out += '\n';
        indent(Out, Depth);
        Out += Close;
    }
    // The depth to give to a block nested as a value in this one.
    int inner() const { return Depth + 1; }

private:
    // Refers to the string, not to its characters, so the block stays usable when the chunk is
    // emptied or reallocated between two members. The string must outlive the block.
    std::string& Out;
    int Depth;
    char Close; // '}' follows '{' and ']' follows '[' by two
    int Count = 0;
};

// The fields of ISO dates and times have fixed widths.
char* putDigits(char* p, int value, int width) {
    // Filled from the right, so 7 in width 2 becomes "07". The value must not be negative, and
    // digits beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        p[i] = static_cast<char>('0' + value % 10);
    return p + width;
}

// Like the other put functions, returns the position after the last character and adds no
// terminating zero; the caller provides the room.
char* putIsoDate(char* p, const CivilDateTime& t) {
    p = putDigits(p, t.year, 4);
    *p++ = '-';
    p = putDigits(p, t.month, 2);
    *p++ = '-';
    return putDigits(p, t.day, 2);
}

char* putIsoTime(char* p, int hour, int minute, int second) {
    p = putDigits(p, hour, 2);
    *p++ = ':';
    p = putDigits(p, minute, 2);
    *p++ = ':';
    return putDigits(p, second, 2);
}

// Qt writes no ISO date outside the years 0 to 9999; those few go through Qt as they always did.
bool isoYear(const CivilDateTime& t) {
    return t.year >= 1 && t.year <= 9999;
}

// The record's own clock time, whatever the time zone of the machine that exports it.
void appendIsoDateTime(std::string& out, TDateTime value) {
    // A value without a civil date becomes null, so the member is there in every record.
    const auto civil = civilOf(value);
    if (!civil) {
        out += "null";
        return;
    }
    if (!isoYear(*civil)) {
        const QDateTime dateTime(dateOf(value), timeOf(value));
        if (dateTime.isValid())
            json::appendString(out, dateTime.toString(Qt::ISODate));
        else
            out += "null";
        return;
    }
    // The text takes 21 characters: two quotes, 10 for the date, the T and 8 for the time.
    std::array<char, 24> text{};
    char* p = text.data();
    *p++ = '"';
    p = putIsoDate(p, *civil);
    *p++ = 'T';
    p = putIsoTime(p, civil->hour, civil->minute, civil->second);
    *p++ = '"';
    out.append(text.data(), static_cast<std::size_t>(p - text.data()));
}

void appendIsoDate(std::string& out, TDateTime value) {
    const auto civil = civilOf(value);
    if (!civil) {
        out += "null";
    } else if (!isoYear(*civil)) {
        json::appendString(out, dateOf(value).toString(Qt::ISODate));
    } else {
        // Exactly filled: 10 characters of date and two quotes.
        std::array<char, 12> text{};
        char* p = text.data();
        *p++ = '"';
        p = putIsoDate(p, *civil);
        *p++ = '"';
        out.append(text.data(), static_cast<std::size_t>(p - text.data()));
    }
}

// Null for a fraction outside the day: the device's times are not range-checked.
void appendIsoTime(std::string& out, double dayFraction) {
    // Rounded to whole milliseconds first, so that a fraction a hair below a full second does not
    // lose that second in the divisions below.
    const double ms = std::round(dayFraction * double(MsPerDay));
    // Written as a negated range so that NaN, which fails both comparisons, also ends up as null.
    // A fraction so near 1 that it rounds to the full day is null too.
    if (!(ms >= 0 && ms < double(MsPerDay))) {
        out += "null";
        return;
    }
    const auto whole = static_cast<long long>(ms);
    std::array<char, 12> text{};
    char* p = text.data();
    *p++ = '"';
    // 45,930,000 ms gives 12 hours, 765 % 60 = 45 minutes and 45,930 % 60 = 30 seconds:
    // "12:45:30". Milliseconds left over are cut off.
    p = putIsoTime(p, int(whole / 3'600'000), int(whole / 60'000 % 60), int(whole / 1000 % 60));
    *p++ = '"';
    out.append(text.data(), static_cast<std::size_t>(p - text.data()));
}

double scaled(uint16_t raw, float coefficient) {
    return shortestDecimal(scaledReading(raw, coefficient));
}

// A float of the device with the fewest digits that read back to it; whole numbers as they are.
template <typename Value> double number(Value value) {
    if constexpr (std::is_same_v<Value, float>)
        return shortestDecimal(value);
    else
        return static_cast<double>(value);
}

// Takes any container that a range-based for can walk; the element type decides in number()
// whether the digits are shortened.
template <typename Values> void appendNumbers(std::string& out, int depth, const Values& values) {
    Block array(out, depth, '[');
    for (const auto value : values)
        json::appendNumber(array.next(), number(value));
    array.close();
}

// The caller lends one string for all cells. It is emptied before each column, so that no text of
// the previous cell remains.
void appendCells(Block& record, const cell::ListTable& table, std::size_t row, QString& cell) {
    Block cells(record.next("cells"), record.inner(), '[');
    for (int column = 0; column < table.columnCount(); ++column) {
        cell.clear();
        table.appendCell(cell, row, column);
        json::appendString(cells.next(), cell);
    }
    cells.close();
}

// Expects the comma and the indentation to be in the output already, since the record opens with
// its bracket. The raw day count and raw value stand beside their readable forms.
void appendEvent(std::string& out, int depth, const cell::ListTable& table, std::size_t row,
                 QString& cell) {
    const TIntArch& r = table.event(row);
    Block record(out, depth, '{');
    appendCells(record, table, row, cell);
    appendIsoDateTime(record.next("dateTime"), r.DateTime);
    json::appendNumber(record.next("dateTimeValue"), r.DateTime);
    json::appendInteger(record.next("event"), r.Event);
    json::appendNumber(record.next("scaledValue"), scaled(r.Value, table.coefficient()));
    json::appendInteger(record.next("value"), r.Value);
    record.close();
}

// Same contract as appendEvent. The extremes carry only a fraction of the day, so they are written
// as times; when such a fraction is out of range the time is null, while the raw field is still
// written next to it.
void appendDay(std::string& out, int depth, const cell::ListTable& table, std::size_t row,
               QString& cell) {
    const TExtArch& r = table.day(row);
    Block record(out, depth, '{');
    appendCells(record, table, row, cell);
    appendIsoDate(record.next("date"), r.Date);
    json::appendNumber(record.next("dateValue"), r.Date);
    appendIsoTime(record.next("maxTime"), r.MaxTime);
    json::appendNumber(record.next("maxTimeValue"), r.MaxTime);
    json::appendInteger(record.next("maxValue"), r.MaxValue);
    appendIsoTime(record.next("minTime"), r.MinTime);
    json::appendNumber(record.next("minTimeValue"), r.MinTime);
    json::appendInteger(record.next("minValue"), r.MinValue);
    json::appendNumber(record.next("scaledMaxValue"), scaled(r.MaxValue, table.coefficient()));
    json::appendNumber(record.next("scaledMinValue"), scaled(r.MinValue, table.coefficient()));
    record.close();
}

bool appendList(Block& lists, const cell::ListTable& table, ChunkedOutput& out) {
    Block list(lists.next(), lists.inner(), '{');
    // The document numbers channels one higher than channel() does; the kind and the list index go
    // out unchanged.
    json::appendInteger(list.next("channel"), table.channel() + 1);
    json::appendNumber(list.next("coefficient"), number(table.coefficient()));
    Block header(list.next("header"), list.inner(), '[');
    for (const QString& text : table.header())
        json::appendString(header.next(), text);
    header.close();
    json::appendInteger(list.next("kind"), table.kind());
    json::appendInteger(list.next("list"), table.listIndex());
    Block records(list.next("records"), list.inner(), '[');
    QString cell;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        // Writes the comma and indentation into the same string that out.bytes() returns below, so
        // the record follows directly.
        records.next();
        if (table.daily())
            appendDay(out.bytes(), records.inner(), table, row, cell);
        else
            appendEvent(out.bytes(), records.inner(), table, row, cell);
        // Flushing between records bounds the memory to about one chunk and one record. The blocks
        // keep their own counts, so the commas stay right after the string is emptied. On failure
        // nothing is closed, because the output is already lost.
        if (!out.flushIfFull())
            return false;
    }
    records.close();
    // Comes after the records because the keys are in alphabetical order, and so needs the list
    // block to be still open.
    json::appendString(list.next("title"), table.title());
    list.close();
    return true;
}

void appendSettings(Block& root, const TSettingsBlock& settings) {
    Block object(root.next("settings"), root.inner(), '{');
    json::appendInteger(object.next("archivePeriod"), settings.ArchivePeriod);
    appendNumbers(object.next("coefficient"), object.inner(), settings.Coefficient);
    json::appendInteger(object.next("deviceAddress"), settings.DeviceAddress);
    appendNumbers(object.next("highSetpoint"), object.inner(), settings.HighSetpoint);
    appendNumbers(object.next("lowSetpoint"), object.inner(), settings.LowSetpoint);
    appendNumbers(object.next("zeroLevel"), object.inner(), settings.ZeroLevel);
    object.close();
}

} // namespace

// Each table is written completely before the next, and the first failure of the sink ends the
// work. True means that the last flush succeeded as well, so the whole document was handed over.
bool writeJson(const std::vector<cell::ListTable>& tables, const TSettingsBlock& settings,
               const QString& sourceName, ChunkedOutput& out) {
    // Members in the order of their keys, as QJsonObject keeps them.
    Block root(out.bytes(), 0, '{');
    json::appendString(root.next("file"), sourceName);
    Block lists(root.next("lists"), root.inner(), '[');
    for (const cell::ListTable& table : tables)
        if (!appendList(lists, table, out))
            return false;
    lists.close();
    appendSettings(root, settings);
    root.close();
    out.bytes() += '\n';
    return out.flush();
}

} // namespace cli
