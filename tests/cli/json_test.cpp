// The json export streamed as text is the document that QJsonDocument makes of the same
// content, byte for byte, also for the values that JSON and Qt treat specially.
#include "cli/ArchiveJson.h"
#include "cli/ArchiveTables.h"
#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/DeviceNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Builds the same export twice, once by streaming text through the tool's own writer and once as a
// tree of Qt's JSON classes, and compares the bytes. qtDocument is the reference and streamed
// collects the chunks of the writer; both get the same content, lists and file name, and format
// cells in this locale. A field added to the export has to be added to qtDocument too, or the
// comparison fails.
const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The document as the export built it with Qt's JSON classes.
template <typename Array> QJsonArray numbers(const Array& values) {
    QJsonArray array;
    for (const auto value : values) {
        // The loop variable is const, so its type is const float; a comparison with plain float
        // would never hold. Sent down the other branch, 1.1f would be widened to double and
        // written as 1.100000023841858.
        if constexpr (std::is_same_v<decltype(value), const float>)
            array.append(shortestDecimal(value));
        else
            array.append(static_cast<double>(value));
    }
    return array;
}

// A default QJsonValue is null, so a value without a valid date gives null rather than an empty
// string.
QJsonValue isoDateTime(TDateTime value) {
    const QDateTime dateTime(dateOf(value), timeOf(value));
    return dateTime.isValid() ? QJsonValue(dateTime.toString(Qt::ISODate)) : QJsonValue();
}

QJsonValue isoDate(TDateTime value) {
    const QDate date = dateOf(value);
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue();
}

QJsonValue isoTime(double dayFraction) {
    // Rounds to whole milliseconds before the range check. 0.34375 gives 29700000, which is
    // 08:15:00, while 0.99999999999 rounds up to 86400000, the next midnight, and becomes null.
    const double ms = std::round(dayFraction * 86400000.0);
    // Written as a negation so that NaN, for which both comparisons are false, also ends up as
    // null. The check must stay ahead of the cast, since converting NaN to int is undefined.
    if (!(ms >= 0 && ms < 86400000.0))
        return QJsonValue();
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)).toString(Qt::ISODate);
}

// QJsonObject sorts its keys, so the order in which the fields are listed here has no effect on
// the text. Numbers that are not finite come out as null.
QByteArray qtDocument(const archivefile::Content& content, const std::vector<int>& lists,
                      const QString& file) {
    QJsonArray listArray;
    for (const int list : lists) {
        const float k = content.settings.Coefficient[static_cast<std::size_t>(list % 4)];
        QJsonArray records;
        if (IsDailyList(list)) {
            // The daily lists follow the twelve event lists, so list 13 reads Daily[1].
            for (const TExtArch& r : content.archive.Daily[static_cast<std::size_t>(list - 12)])
                records.append(
                    QJsonObject{{"date", isoDate(r.Date)},
                                {"dateValue", r.Date},
                                {"minTime", isoTime(r.MinTime)},
                                {"minTimeValue", r.MinTime},
                                {"minValue", r.MinValue},
                                {"scaledMinValue", shortestDecimal(scaledReading(r.MinValue, k))},
                                {"maxTime", isoTime(r.MaxTime)},
                                {"maxTimeValue", r.MaxTime},
                                {"maxValue", r.MaxValue},
                                {"scaledMaxValue", shortestDecimal(scaledReading(r.MaxValue, k))},
                                {"cells", QJsonArray::fromStringList(cell::dailyRow(r, k, ru))}});
        } else {
            for (const TIntArch& r : content.archive.Events[static_cast<std::size_t>(list)])
                records.append(
                    QJsonObject{{"dateTime", isoDateTime(r.DateTime)},
                                {"dateTimeValue", r.DateTime},
                                {"event", r.Event},
                                {"value", r.Value},
                                {"scaledValue", shortestDecimal(scaledReading(r.Value, k))},
                                {"cells", QJsonArray::fromStringList(cell::eventRow(r, k, ru))}});
        }
        // Kind counts from zero and channel from one: list 13 has kind 13 / 4 = 3 and channel 13 %
        // 4 + 1 = 2.
        listArray.append(QJsonObject{
            {"list", list},
            {"kind", list / 4},
            {"channel", list % 4 + 1},
            {"title", cell::kindCaption(list / 4) + " / " + cell::channelCaption(list % 4)},
            {"coefficient", shortestDecimal(k)},
            {"header", QJsonArray::fromStringList(IsDailyList(list) ? cell::dailyHeader()
                                                                    : cell::eventHeader())},
            {"records", records}});
    }
    const TSettingsBlock& s = content.settings;
    const QJsonObject root{{"file", file},
                           {"settings", QJsonObject{{"deviceAddress", s.DeviceAddress},
                                                    {"archivePeriod", s.ArchivePeriod},
                                                    {"lowSetpoint", numbers(s.LowSetpoint)},
                                                    {"highSetpoint", numbers(s.HighSetpoint)},
                                                    {"coefficient", numbers(s.Coefficient)},
                                                    {"zeroLevel", numbers(s.ZeroLevel)}}},
                           {"lists", listArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray streamed(archivefile::Content content, const std::vector<int>& lists,
                    const QString& file) {
    QByteArray all;
    // The sink appends chunks in the order they arrive and accepts each one, so writeJson has no
    // reason to report failure.
    cli::ChunkedOutput out([&all](QByteArrayView chunk) {
        all += chunk;
        return true;
    });
    // The tables are made from the local copy of the content, which lives until the function
    // returns.
    const auto tables = cli::archiveTables(content, lists, ru);
    EXPECT_TRUE(cli::writeJson(tables, content.settings, file, out));
    return all;
}

archivefile::Content unusualContent() {
    archivefile::Content c;
    c.settings.DeviceAddress = 255;
    c.settings.ArchivePeriod = 0;
    // Integral, fractional, negative zero, beyond 2^53 and 2^63 once scaled, and NaN.
    c.settings.Coefficient = {1.1f, -0.0f, 1e13f, static_cast<float>(nan)};
    c.settings.ZeroLevel = {0, 65535, 1, 500};
    // One list for each channel, all with the same records, so that each odd record meets each
    // coefficient. On channel 3, 65535 * 1e13 is about 6.6e17, past 2^53, up to which a double
    // holds every integer.
    for (int list : {0, 1, 2, 3}) {
        auto& events = c.archive.Events[static_cast<std::size_t>(list)];
        // Days are counted with the time as the fraction: 36885 is 25 December 2000, .573263888889
        // of a day is 13:45:30, and the third of a day in the last record is 08:00.
        events = {{36885.0, 3, 65535},            // midnight: an integral day count
                  {36885.573263888889, 5, 1},     // power-on
                  {-1.25, 12, 0},                 // before the epoch
                  {3.0e6, 0, 7},                  // a year past 9999
                  {1.5e8, 255, 2},                // beyond any date
                  {nan, 4, 3},                    // not a number
                  {36526.0 + 1.0 / 3, 3, 30000}}; // a fraction without end
    }
    // Lists 13 and 14. The third record has a negative time and one that rounds up to midnight;
    // both must become null in the document.
    c.archive.Daily[1] = {{46082.0, 0.34375, 190, 0.75, 1000},
                          {46083.0, 0.0, 0, 1.0 + 1.0 / 24, 65535},
                          {46084.0, -0.1, 5, 0.99999999999, 6}};
    c.archive.Daily[2] = {{nan, nan, 1, 0.5, 2}};
    return c;
}

TEST(JsonExport, IsQtsOwnDocumentByteForByte) {
    const archivefile::Content content = unusualContent();
    // The first set has the unusual records. Lists 5, 12 and 4 are empty, which checks the form of
    // an empty records array, and the last set is out of numeric order, which the document has to
    // keep.
    for (const std::vector<int>& lists :
         {std::vector<int>{0, 1, 2, 3, 13, 14}, std::vector<int>{5}, std::vector<int>{12, 4}}) {
        SCOPED_TRACE(lists.front());
        EXPECT_EQ(streamed(content, lists, QStringLiteral("day.qv")),
                  qtDocument(content, lists, QStringLiteral("day.qv")));
    }
}

TEST(JsonExport, EscapesTheFileNameAsQtDoes) {
    const archivefile::Content content;
    // Half of a surrogate pair on either side of the x: a high one with no low one after it and a
    // low one with no high one before it. Neither has a valid UTF-8 form, so the writer has to
    // treat them just as Qt does.
    const QString lone = QString(QChar(0xD800)) + "x" + QChar(0xDC00);
    for (const QString& name :
         {QStringLiteral("a \"b\" \\c/d.qv"), QStringLiteral("tab\tcr\rlf\nbell\a\x1f\x7f.qv"),
          QStringLiteral("Архив №1 — 😀.qv"), lone}) {
        SCOPED_TRACE(name.toStdString());
        // The content is empty, so the file name is what sets these documents apart.
        EXPECT_EQ(streamed(content, {0}, name), qtDocument(content, {0}, name));
    }
}

} // namespace
