// The table's formats worked out once against the per-cell texts they stand in for, in every
// locale that Qt knows.
#include "data/CellFormats.h"
#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/ListTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The tests that pick their locales by hand use these two; they differ in date order, separators
// and 12- or 24-hour clock.
const QLocale ru(QLocale::Russian, QLocale::Russia);
const QLocale us(QLocale::English, QLocale::UnitedStates);

// Days and times that stress the fields: one- and two-digit parts, midnight and noon, the
// last millisecond that rounds to the next day, before the epoch, leap days, far years.
const std::vector<TDateTime> values{
    36885.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0,
    36885.0,
    36526.0 + 1 / 86400.0,
    36585.5,
    36891.0 - 0.0004 / 86400.0,
    -1.25,
    -700000.3,
    2.0,
    1e-9,
    2958465.99, // 31.12.9999
    2958466.5,  // 1.1.10000
    -693594.75, // 1.1.0001
    -693596.25, // 30.12. of 1 BC
    46082.999988,
    1e8,
    -1e8,
};

TEST(CivilOf, GivesTheFieldsOfDateOfAndTimeOf) {
    // The sweep adds 4000 days from -800000 to about 948000. The fraction in the step moves the
    // time of day along with the date.
    std::vector<TDateTime> sweep = values;
    for (int i = 0; i < 4000; ++i)
        sweep.push_back(-800000.0 + i * 437.123457);
    for (const TDateTime value : sweep) {
        SCOPED_TRACE(value);
        const auto civil = civilOf(value);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(civil);
        const QDate date = dateOf(value);
        const QTime time = timeOf(value);
        // QDate has no year 0, so a day in 1 BC must come with the year -1 to match.
        EXPECT_EQ(QDate(civil->year, civil->month, civil->day), date);
        EXPECT_EQ(QTime(civil->hour, civil->minute, civil->second, civil->millisecond), time);
    }
}

// The valid range ends between 1e8 and 1.5e8 days above and between -1e8 and -2e8 below, as the
// values list holds both 1e8 and -1e8 as valid.
TEST(CivilOf, IsEmptyWhereDateOfIsInvalid) {
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1.5e8, -2e8}) {
        EXPECT_FALSE(civilOf(value)) << value;
        EXPECT_FALSE(dateOf(value).isValid()) << value;
    }
}

TEST(CellFormats, WriteThePerCellTextsInEveryLocale) {
    // The two values added have no valid date; the formats must still give the same text as the
    // per-cell functions.
    std::vector<TDateTime> all = values;
    all.push_back(std::numeric_limits<double>::quiet_NaN());
    all.push_back(3e8);
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        // Built once for each locale and then used for all values, the way it saves work compared
        // with the per-cell functions.
        const cell::CellFormats formats(locale);
        for (const TDateTime value : all) {
            // Fresh strings for each value, because the append methods add to what is already
            // there.
            QString dateTime, date, time;
            formats.appendDateTime(dateTime, value);
            formats.appendDate(date, value);
            // Subtracting the floor keeps the fraction at or above 0 for negative values too:
            // -1.25 gives 0.75.
            formats.appendTime(time, value - std::floor(value));
            // ASSERT rather than EXPECT, so that one wrong format ends the test instead of
            // reporting a failure for many values and locales.
            ASSERT_EQ(dateTime, cell::dateTimeText(value, locale)) << value;
            ASSERT_EQ(date, cell::dateText(value, locale)) << value;
            ASSERT_EQ(time, cell::timeText(value - std::floor(value), locale)) << value;
        }
        QString number;
        formats.appendValue(number, 65535, 1234.5f);
        ASSERT_EQ(number, cell::valueText(65535, 1234.5f, locale));
    }
}

// Compares with QLocale::toString itself, using the format strings the locale supplies. fast()
// must hold first: it tells that the pattern writes the format on its own.
TEST(DateTimePattern, WritesWhatQtWritesForTheFormatsOfCommonLocales) {
    for (const QLocale& locale : {ru, us, QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Chinese, QLocale::China)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
        const QString timeFormat = cell::longTimeFormat(locale);
        const cell::DateTimePattern date(dateFormat, locale);
        const cell::DateTimePattern time(timeFormat, locale);
        ASSERT_TRUE(date.fast());
        ASSERT_TRUE(time.fast());
        for (int i = 0; i < 500; ++i) {
            // 500 moments from 1982 to 2038; the odd step varies day, month and time of day
            // together.
            const TDateTime value = 30000.0 + i * 41.2734;
            const auto civil = civilOf(value);
            QString dateText, timeText;
            date.append(dateText, *civil);
            time.append(timeText, *civil);
            EXPECT_EQ(dateText, locale.toString(dateOf(value), dateFormat)) << value;
            EXPECT_EQ(timeText, locale.toString(timeOf(value), timeFormat)) << value;
        }
    }
}

// C.UTF-8's short date ("d MMM yyyy") and the long forms of Russian, whose month names in a
// date are not those standing alone: each month as Qt writes it.
TEST(DateTimePattern, WritesMonthNamesAsQtDoes) {
    for (const QLocale& locale : {QLocale::c(), ru, us}) {
        for (const QString& format : {QStringLiteral("d MMM yyyy"), QStringLiteral("d MMMM yyyy"),
                                      QStringLiteral("MMMM"), QStringLiteral("dd.MMM.yy HH:mm")}) {
            SCOPED_TRACE((locale.name() + u' ' + format).toStdString());
            const cell::DateTimePattern pattern(format, locale);
            ASSERT_TRUE(pattern.fast());
            for (int month = 1; month <= 12; ++month) {
                // Days 11 to 22, which exist in each month, so the day can follow the month
                // without an invalid date.
                const QDate date(2026, month, month + 10);
                QString text;
                // The fields are passed in directly, so this covers the writing alone and not
                // civilOf. The hour 7 and minute 5 show the leading zeros of HH:mm.
                pattern.append(text, CivilDateTime{2026, month, month + 10, 7, 5, 0, 0});
                EXPECT_EQ(text, locale.toString(QDateTime(date, QTime(7, 5)), format));
            }
        }
    }
    // A format with a day name is not taken on by the pattern, and fast() has to say so.
    EXPECT_FALSE(cell::DateTimePattern(QStringLiteral("ddd d MMM"), us).fast())
        << "day names are Qt's to write";
}

// Inside quotes a doubled quote is one apostrophe, giving o'clock. Outside them it is an
// apostrophe too, and opens no quoted text, so mm in ''mm'' is still the minutes: '05'. With AP
// the hours 0 and 12 are both written as 12, and 23 as 11.
TEST(DateTimePattern, QuotedTextAndTwelveHourClock) {
    const cell::DateTimePattern pattern(QStringLiteral("h 'o''clock' ''mm'' ss AP"), us);
    ASSERT_TRUE(pattern.fast());
    for (const auto& [hour, expected] :
         {std::pair{0, "12 o'clock '05' 09 AM"}, std::pair{12, "12 o'clock '05' 09 PM"},
          std::pair{23, "11 o'clock '05' 09 PM"}}) {
        QString text;
        pattern.append(text, CivilDateTime{2000, 1, 1, hour, 5, 9, 0});
        EXPECT_EQ(text, QString::fromUtf8(expected));
        // The hand-written text and Qt's own must both agree, so a mistake in the expectation
        // can't hide.
        EXPECT_EQ(text,
                  us.toString(QTime(hour, 5, 9), QStringLiteral("h 'o''clock' ''mm'' ss AP")));
    }
}

// A list number with what the table should derive from it.
struct ListCase {
    int list;
    int channel;
    float coefficient;
    const char* title;
    int columns;
};

// In these cases the channel is the list number modulo 4: 6 gives 2, and 13 gives 1. It picks the
// coefficient and counts from 0, while the title counts from 1. Lists from 12 on are daily ones
// with five columns instead of three. The coefficients all differ, so a wrong channel shows.
TEST(ListTable, TheListDecidesChannelCoefficientTitleAndColumns) {
    TSettingsBlock settings;
    settings.Coefficient = {1.5f, 2.5f, 3.5f, 4.5f};
    TArchive archive;
    for (const ListCase& c :
         {ListCase{0, 0, 1.5f, "Напряжения провалов / Канал 1 - ~220 В", 3},
          ListCase{6, 2, 3.5f, "Выходы за допуск / Канал 3 - 110 В", 3},
          ListCase{11, 3, 4.5f, "Значения выходов за допуск / Канал 4 - 27 В", 3},
          ListCase{13, 1, 2.5f, "Суточные значения / Канал 2 - 220 В", 5}}) {
        SCOPED_TRACE(c.list);
        const auto table = cell::ListTable::copyOf(archive, settings, c.list, ru);
        EXPECT_EQ(table.channel(), c.channel);
        EXPECT_EQ(table.coefficient(), c.coefficient);
        EXPECT_EQ(table.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(table.columnCount(), c.columns);
        EXPECT_EQ(table.header().size(), c.columns);
    }
}

// List 5 belongs to channel 1, the only one with a coefficient of 0.5, so 2469 becomes 1234,5; any
// other channel would leave it unscaled. Event 5 shows its name in place of the value, and the
// unknown event 200 still shows its value, 1 * 0.5.
TEST(ListTable, RowsAreTheRecordsScaledByTheListsCoefficient) {
    TSettingsBlock settings;
    settings.Coefficient = {1.0f, 0.5f, 1.0f, 1.0f};
    TArchive archive;
    archive.Events[5] = {{36885.5, 3, 2469}, {36885.5, 5, 7}, {36885.5, 200, 1}};
    const auto table = cell::ListTable::takeFrom(archive, settings, 5, ru);
    EXPECT_TRUE(archive.Events[5].empty()) << "the records moved into the table";
    ASSERT_EQ(table.rowCount(), 3u);
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(table.row(0),
              QStringList({"25.12.2000 12:00:00", "Выход за допуск", "1" + nbsp + "234,5"}));
    EXPECT_EQ(table.row(1),
              QStringList({"25.12.2000 12:00:00", "Включение питания", "Включение питания"}));
    EXPECT_EQ(table.row(2), QStringList({"25.12.2000 12:00:00", "Неизвестное событие", "0,5"}));
}

} // namespace
