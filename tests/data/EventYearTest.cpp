// The one year rule of the events: its two inputs, the moment of the read and the newest daily
// date, and what each gives to an event that the device dated without a year.
#include "data/EventYear.h"
#include "data/Archive.h"
#include "data/DateTime.h"
#include "tests/support/NamedCases.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// Turns an ISO text such as 2026-06-01T12:00:00 into days, which keeps the case tables readable.
TDateTime at(const char* text) {
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

struct YearCase {
    const char* name;
    const char* stored;      // as decoded: year 2000, unless the event already has its year
    const char* readAt;      // nullptr: not known
    const char* newestDaily; // nullptr: no daily values
    const char* expected;
};

class EventYearRule : public testing::TestWithParam<YearCase> {};

// The limit is the read moment when there is one, otherwise a bound derived from the newest daily
// date; with neither, the event stays as stored.
TEST_P(EventYearRule, PutsTheEventInTheLatestYearNotAfterTheLimit) {
    const YearCase& c = GetParam();
    TArchive archive;
    // The row goes into channel 2 alone, so the rule must not look just at channel 0.
    if (c.newestDaily)
        archive.Daily[2].push_back({at(c.newestDaily), 0.5, 200, 0.6, 240});
    const std::optional<TDateTime> readAt =
        c.readAt ? std::optional<TDateTime>(at(c.readAt)) : std::nullopt;
    const TDateTime placed = EventYear::of(archive, readAt).place(at(c.stored));
    // Compared as text to the second, so a failure shows readable dates.
    EXPECT_EQ(QDateTime(dateOf(placed), timeOf(placed)).toString(Qt::ISODate).toStdString(),
              c.expected);
    // The time of day stays exactly as the archive holds it.
    EXPECT_EQ(placed - encodeDate(dateOf(placed)), at(c.stored) - encodeDate(dateOf(at(c.stored))));
}

// The limit is inclusive: an event at 12:00:00 read at 12:00:00 is of this year, one at 12:00:01
// is a year older. 29 February needs a leap year, so the rule may step back several years: a read
// in 2026 gives 2024, and one in January 2101 gives 2096, since 2100 is not a leap year. In
// TheReadWinsOverTheDailyValues the daily date alone would give 2026, as the next group shows, but
// the read on 1 April puts 20 April in 2025.
INSTANTIATE_TEST_SUITE_P(
    ReadMoment, EventYearRule,
    testing::Values(YearCase{"EarlierThisYear", "2000-03-05T10:00:00", "2026-06-01T12:00:00",
                             nullptr, "2026-03-05T10:00:00"},
                    YearCase{"NewYearsEveReadOnSecondJanuary", "2000-12-31T23:59:59",
                             "2026-01-02T08:00:00", nullptr, "2025-12-31T23:59:59"},
                    YearCase{"SameSecondAsTheRead", "2000-06-01T12:00:00", "2026-06-01T12:00:00",
                             nullptr, "2026-06-01T12:00:00"},
                    YearCase{"OneSecondAfterTheReadIsTheYearBefore", "2000-06-01T12:00:01",
                             "2026-06-01T12:00:00", nullptr, "2025-06-01T12:00:01"},
                    YearCase{"LaterDayThisYearIsLastYear", "2000-06-02T00:00:00",
                             "2026-06-01T23:59:59", nullptr, "2025-06-02T00:00:00"},
                    YearCase{"LeapDayReadInLeapYear", "2000-02-29T06:00:00", "2028-03-01T00:00:00",
                             nullptr, "2028-02-29T06:00:00"},
                    YearCase{"LeapDayReadInCommonYearGoesToLastLeapYear", "2000-02-29T06:00:00",
                             "2026-03-01T00:00:00", nullptr, "2024-02-29T06:00:00"},
                    YearCase{"LeapDayLaterThanALeapYearsRead", "2000-02-29T06:00:01",
                             "2028-02-29T06:00:00", nullptr, "2024-02-29T06:00:01"},
                    YearCase{"LeapDayAcrossACenturyThatIsNotLeap", "2000-02-29T00:00:00",
                             "2101-01-01T00:00:00", nullptr, "2096-02-29T00:00:00"},
                    YearCase{"MidnightEvent", "2000-01-01T00:00:00", "2026-01-01T00:00:00", nullptr,
                             "2026-01-01T00:00:00"},
                    YearCase{"TheReadWinsOverTheDailyValues", "2000-04-20T07:14:22",
                             "2026-04-01T00:00:00", "2026-03-30T00:00:00", "2025-04-20T07:14:22"}),
    named::CaseName{});

// Events can be newer than the last daily row, so the limit lies beyond its date. With 30 March
// 2026 as the newest, 30 April 23:59 is still 2026, while 1 May 00:00 already falls in 2025.
// Without this slack the event of 20 April would land a year too early.
INSTANTIATE_TEST_SUITE_P(
    NewestDaily, EventYearRule,
    testing::Values(YearCase{"SameYearAsTheDailyValues", "2000-03-03T07:14:22", nullptr,
                             "2026-03-30T00:00:00", "2026-03-03T07:14:22"},
                    YearCase{"NewerThanTheDailyValuesWithinAMonth", "2000-04-20T07:14:22", nullptr,
                             "2026-03-30T00:00:00", "2026-04-20T07:14:22"},
                    YearCase{"TheLastMinuteOfTheSlack", "2000-04-30T23:59:00", nullptr,
                             "2026-03-30T00:00:00", "2026-04-30T23:59:00"},
                    YearCase{"PastTheSlackIsTheYearBefore", "2000-05-01T00:00:00", nullptr,
                             "2026-03-30T00:00:00", "2025-05-01T00:00:00"},
                    YearCase{"ChristmasBeforeIsLastYear", "2000-12-25T07:14:22", nullptr,
                             "2026-03-30T00:00:00", "2025-12-25T07:14:22"},
                    YearCase{"LeapDayOnlyInALeapYear", "2000-02-29T07:14:22", nullptr,
                             "2026-03-30T00:00:00", "2024-02-29T07:14:22"}),
    named::CaseName{});

// With a reference, only events stored in the year 2000 are moved here; one that carries 2023
// passes through unchanged, whichever input gives the reference.
INSTANTIATE_TEST_SUITE_P(
    KeepsItsDate, EventYearRule,
    testing::Values(YearCase{"WithoutEitherInput", "2000-03-01T00:05:00", nullptr, nullptr,
                             "2000-03-01T00:05:00"},
                    // A store opened from the history holds events with their years.
                    YearCase{"AnEventThatHasItsYear", "2023-07-10T10:00:00", "2026-06-01T12:00:00",
                             nullptr, "2023-07-10T10:00:00"},
                    YearCase{"AnEventThatHasItsYearBesideDailyValues", "2023-07-10T10:00:00",
                             nullptr, "2026-03-30T00:00:00", "2023-07-10T10:00:00"}),
    named::CaseName{});

// A read moment that is not a number counts as no reference, so place() returns its argument as it
// came.
TEST(EventYearInput, ATimeThatIsNotANumberKeepsIt) {
    EXPECT_FALSE(EventYear::atRead(std::nan("")).hasReference());
    EXPECT_EQ(EventYear::atRead(std::nan("")).place(at("2000-01-01T00:00:00")),
              at("2000-01-01T00:00:00"));
    // Tested with isnan because a NaN never equals itself.
    EXPECT_TRUE(std::isnan(EventYear::atRead(at("2026-01-01T00:00:00")).place(std::nan(""))));
    // No read moment and no daily rows leave nothing to derive a year from.
    EXPECT_FALSE(EventYear::of(TArchive{}).hasReference());
}

} // namespace
