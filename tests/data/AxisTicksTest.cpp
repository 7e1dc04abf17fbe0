// The ticks of the chart's axes, from the visible span alone.
#include "data/AxisTicks.h"
#include "tests/support/NamedCases.h"

#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A fixed locale keeps month names and decimal commas independent of the machine's settings.
const QLocale ru(QLocale::Russian, QLocale::Russia);

// The date and time are taken in the machine's own time zone, as are the QDateTime values in the
// cases below.
double ms(QDate date, QTime time) {
    return static_cast<double>(QDateTime(date, time).toMSecsSinceEpoch());
}

// Only the texts are compared through this; the positions of the ticks are checked in
// AnySpanKeepsTheLimits.
QStringList labels(const std::vector<axis::Tick>& ticks) {
    QStringList texts;
    for (const axis::Tick& tick : ticks)
        texts << tick.label;
    return texts;
}

// One visible span with the labels and the caption expected for it. maxTicks is an upper limit and
// not a target: the first case allows six and expects four.
struct SpanCase {
    const char* name;
    QDateTime from, to;
    int maxTicks;
    QStringList labels;
    QString caption;
};

class TimeSpans : public testing::TestWithParam<SpanCase> {};

// The labels are compared as a whole list, so a missing, extra or misplaced tick fails as well as
// a wrong text.
TEST_P(TimeSpans, RoundStepsAndLabelsThatShowWhatChanges) {
    const SpanCase& c = GetParam();
    const axis::TimeTicks ticks =
        axis::timeTicks(static_cast<double>(c.from.toMSecsSinceEpoch()),
                        static_cast<double>(c.to.toMSecsSinceEpoch()), c.maxTicks, ru);
    EXPECT_EQ(labels(ticks.ticks), c.labels);
    EXPECT_EQ(ticks.caption, c.caption);
}

const QDate day(2026, 3, 14);
const QDate next(2026, 3, 15);

// The step is a round one that keeps within the limit: for an hour and 8 ticks, ten minutes give 7
// where five would give 13; for 2001 to 2026 and 4 ticks, decades give 2 where five years would
// give 5. Ticks on both ends count. Across midnight the tick at 00:00 shows the new date instead
// of the time, and the caption then names no date. Within one day the caption carries the date.
// Weekly ticks fall on Mondays, not on multiples of seven days from the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSpans,
    testing::Values(SpanCase{"two_minutes",
                             QDateTime(day, QTime(14, 0, 3)),
                             QDateTime(day, QTime(14, 2, 0)),
                             6,
                             {"14:00:30", "14:01:00", "14:01:30", "14:02:00"},
                             "Время, 14.03.2026"},
                    SpanCase{"an_hour",
                             QDateTime(day, QTime(14, 0)),
                             QDateTime(day, QTime(15, 0)),
                             8,
                             {"14:00", "14:10", "14:20", "14:30", "14:40", "14:50", "15:00"},
                             "Время, 14.03.2026"},
                    SpanCase{"across_midnight",
                             QDateTime(day, QTime(22, 0)),
                             QDateTime(next, QTime(2, 0)),
                             6,
                             {"22:00", "23:00", "15.03.2026", "01:00", "02:00"},
                             "Время"},
                    SpanCase{"three_days",
                             QDateTime(day, QTime(0, 0)),
                             QDateTime(QDate(2026, 3, 17), QTime(0, 0)),
                             8,
                             {"14.03 00:00", "14.03 12:00", "15.03 00:00", "15.03 12:00",
                              "16.03 00:00", "16.03 12:00", "17.03 00:00"},
                             "Время"},
                    SpanCase{"a_month_by_mondays",
                             QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                             QDateTime(QDate(2026, 3, 31), QTime(0, 0)),
                             6,
                             {"02.03.2026", "09.03.2026", "16.03.2026", "23.03.2026", "30.03.2026"},
                             "Дата"},
                    SpanCase{"a_year",
                             QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                             QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
                             6,
                             {"янв. 2026", "апр. 2026", "июл. 2026", "окт. 2026", "янв. 2027"},
                             "Дата"},
                    SpanCase{"decades",
                             QDateTime(QDate(2001, 6, 1), QTime(0, 0)),
                             QDateTime(QDate(2026, 6, 1), QTime(0, 0)),
                             4,
                             {"2010", "2020"},
                             "Дата"}),
    named::CaseName{});

// From a second to thirty years and from 2 to 20 labels: never more ticks than asked, in order,
// inside the span, no label twice.
TEST(TimeTicks, AnySpanKeepsTheLimits) {
    // A start on no round minute or hour, so the first tick can't simply be placed at the start.
    const double start = ms(QDate(2026, 3, 14), QTime(13, 17, 41));
    // Growing by a factor of 1.7 gives 39 spans, each tried with six limits. An empty list of
    // ticks passes too, since only the upper limit is asserted.
    for (double span = 1000; span < 30 * 365.25 * 86400e3; span *= 1.7)
        for (int maxTicks : {2, 3, 5, 8, 13, 20}) {
            const axis::TimeTicks ticks = axis::timeTicks(start, start + span, maxTicks, ru);
            ASSERT_LE(static_cast<int>(ticks.ticks.size()), maxTicks) << span << " " << maxTicks;
            QSet<QString> seen;
            // One millisecond before the start, so that the strict comparison below accepts a tick
            // exactly at the start while still demanding rising positions.
            double previous = start - 1;
            for (const axis::Tick& tick : ticks.ticks) {
                EXPECT_GT(tick.at, previous);
                EXPECT_LE(tick.at, start + span);
                EXPECT_FALSE(seen.contains(tick.label)) << tick.label.toStdString();
                seen.insert(tick.label);
                previous = tick.at;
            }
        }
}

// From 196.3 to 246.2 a step of 10 gives five ticks, where 5 would give ten and break the limit of
// 6. With a step of 0.5 all labels get one decimal, so 221 is written "221,0". Both ends may carry
// a tick, as -1 and 1 do. A span of 3 with 4 ticks just fits a step of 1, and a span of zero has
// no ticks.
TEST(ValueTicks, RoundVoltages) {
    EXPECT_EQ(labels(axis::valueTicks(196.3, 246.2, 6, ru)),
              (QStringList{"200", "210", "220", "230", "240"}));
    EXPECT_EQ(labels(axis::valueTicks(220.1, 222.4, 6, ru)),
              (QStringList{"220,5", "221,0", "221,5", "222,0"}));
    EXPECT_EQ(labels(axis::valueTicks(-1, 1, 3, ru)), (QStringList{"-1", "0", "1"}));
    EXPECT_EQ(axis::roundStep(49.9, 6), 10);
    EXPECT_EQ(axis::roundStep(3, 4), 1);
    EXPECT_TRUE(axis::valueTicks(5, 5, 6, ru).empty());
}

} // namespace
