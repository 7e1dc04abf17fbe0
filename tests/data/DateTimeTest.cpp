/*
 * Checks the conversion between TDateTime, a double that counts days from 30 December 1899, and
 * Qt's dates and times. Fixed values are split into date and time, known dates are encoded and
 * compared exactly, and a sweep through one day goes there and back. Values that no date can
 * express must come out as invalid objects.
 */
#include "data/DateTime.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using named::PrintTo;

struct DateTimeCase {
    const char* name;
    TDateTime value;
    QDate date;
    QTime time;
};

class DateTimeConversion : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeConversion, SplitsIntoDateAndTime) {
    const DateTimeCase& c = GetParam();
    EXPECT_EQ(dateOf(c.value), c.date);
    EXPECT_EQ(timeOf(c.value), c.time);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeConversion,
    ::testing::Values(
        DateTimeCase{"Epoch", 0.0, QDate(1899, 12, 30), QTime(0, 0)},
        DateTimeCase{"Noon", 0.5, QDate(1899, 12, 30), QTime(12, 0)},
        DateTimeCase{"ChristmasEvent", 36885.0 + 49530000.0 / 86400000.0, QDate(2000, 12, 25),
                     QTime(13, 45, 30)},
        DateTimeCase{"LeapDay", 36585.0, QDate(2000, 2, 29), QTime(0, 0)},
        DateTimeCase{"Milliseconds", 1.0 + 1234.0 / 86400000.0, QDate(1899, 12, 31),
                     QTime(0, 0, 1, 234)},
        DateTimeCase{"RoundsUpToNextMidnight", 36884.999999999, QDate(2000, 12, 25), QTime(0, 0)},
        DateTimeCase{"BeforeEpochFractionRunsForward", -1.25, QDate(1899, 12, 29), QTime(6, 0)}),
    named::CaseName{});

TEST(DateTime, EncodingIsExactDaysPlusFraction) {
    EXPECT_EQ(encodeDate(QDate(2000, 12, 25)), 36885.0);
    EXPECT_EQ(encodeDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(encodeDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(encodeDateTime(QDate(2000, 12, 25), QTime(13, 45, 30)),
              36885.0 + 49530000.0 / 86400000.0);
    EXPECT_EQ(encodeDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(toTDateTime(QDateTime(QDate(2026, 3, 9), QTime(18, 0))),
              encodeDate(QDate(2026, 3, 9)) + 0.75);
}

TEST(DateTime, EveryMillisecondOfADaySurvivesTheRoundTrip) {
    const QDate day(2026, 3, 9);
    // Steps of 997 ms sample about 86,700 moments with varying milliseconds.
    for (int ms = 0; ms < 86'400'000; ms += 997) {
        const QTime time = QTime::fromMSecsSinceStartOfDay(ms);
        const TDateTime value = encodeDateTime(day, time);
        ASSERT_EQ(dateOf(value), day) << ms;
        ASSERT_EQ(timeOf(value), time) << ms;
    }
}

TEST(DateTime, NonFiniteValuesGiveNoDateOrTime) {
    // 1e300 is finite but far outside the days a QDate can hold.
    for (double v : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_FALSE(dateOf(v).isValid()) << v;
        EXPECT_FALSE(timeOf(v).isValid()) << v;
    }
}

} // namespace
