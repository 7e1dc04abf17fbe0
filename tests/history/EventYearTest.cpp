// The real year of an event from its month, day and time and the moment of the read.
#include "history/EventYear.h"

#include "data/DateTime.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TDateTime at(const char* text) {
    // Reads the text as an ISO date and time, so the cases can give both moments as plain strings.
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

// One row of the table: the three times are ISO texts. Year 2000 is a leap year, so a raw time can
// hold 29 February.
struct YearCase {
    const char* name;
    const char* raw; // as decoded: year 2000
    const char* readAt;
    const char* expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the bytes of the struct.
void PrintTo(const YearCase& c, std::ostream* out) {
    *out << c.name;
}

class EventYear : public testing::TestWithParam<YearCase> {};

TEST_P(EventYear, IsTheLatestYearNotAfterTheRead) {
    const YearCase& c = GetParam();
    const auto real = history::realEventTime(at(c.raw), at(c.readAt));
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(real.has_value());
    // Compared as text to the whole second, so a failure shows two readable dates.
    EXPECT_EQ(QDateTime(dateOf(*real), timeOf(*real)).toString(Qt::ISODate).toStdString(),
              c.expected);
    // The time of day stays exactly as the archive holds it.
    EXPECT_DOUBLE_EQ(*real - encodeDate(dateOf(*real)), at(c.raw) - encodeDate(dateOf(at(c.raw))));
}

// The read itself is the limit, and it is inclusive: 06-01 12:00:00 read at that second stays in
// 2026, one second later falls to 2025. For 29 February the year must also be a leap one: 02-29
// 06:00:01 read on 2028-02-29 at 06:00:00 is too late for 2028, and 2027 to 2025 have no such day,
// so 2024 is left. 2100 is not a leap year, so a read in 2101 goes back to 2096.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventYear,
    testing::Values(YearCase{"EarlierThisYear", "2000-03-05T10:00:00", "2026-06-01T12:00:00",
                             "2026-03-05T10:00:00"},
                    YearCase{"NewYearsEveReadOnSecondJanuary", "2000-12-31T23:59:59",
                             "2026-01-02T08:00:00", "2025-12-31T23:59:59"},
                    YearCase{"SameSecondAsTheRead", "2000-06-01T12:00:00", "2026-06-01T12:00:00",
                             "2026-06-01T12:00:00"},
                    YearCase{"OneSecondAfterTheReadIsTheYearBefore", "2000-06-01T12:00:01",
                             "2026-06-01T12:00:00", "2025-06-01T12:00:01"},
                    YearCase{"LaterDayThisYearIsLastYear", "2000-06-02T00:00:00",
                             "2026-06-01T23:59:59", "2025-06-02T00:00:00"},
                    YearCase{"LeapDayReadInLeapYear", "2000-02-29T06:00:00", "2028-03-01T00:00:00",
                             "2028-02-29T06:00:00"},
                    YearCase{"LeapDayReadInCommonYearGoesToLastLeapYear", "2000-02-29T06:00:00",
                             "2026-03-01T00:00:00", "2024-02-29T06:00:00"},
                    YearCase{"LeapDayLaterThanALeapYearsRead", "2000-02-29T06:00:01",
                             "2028-02-29T06:00:00", "2024-02-29T06:00:01"},
                    YearCase{"LeapDayAcrossACenturyThatIsNotLeap", "2000-02-29T00:00:00",
                             "2101-01-01T00:00:00", "2096-02-29T00:00:00"},
                    YearCase{"MidnightEvent", "2000-01-01T00:00:00", "2026-01-01T00:00:00",
                             "2026-01-01T00:00:00"}),
    [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

// NaN compares false with everything, so each argument is tried on its own: either one must give
// an empty result, not some year.
TEST(EventYearInput, ATimeThatIsNotANumberHasNoYear) {
    EXPECT_FALSE(history::realEventTime(at("2000-01-01T00:00:00"), std::nan("")));
    EXPECT_FALSE(history::realEventTime(std::nan(""), at("2026-01-01T00:00:00")));
}

} // namespace
