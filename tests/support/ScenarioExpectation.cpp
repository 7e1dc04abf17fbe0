/*
 * Turns the simulator's scenario data and settings into the archive and settings block that a test
 * expects, and compares archives list by list. Order within a list does not count: both sides are
 * sorted by the same key and then matched pair by pair, times within a tolerance and the other
 * fields exactly. One number runs through all lists, the event lists first and the daily lists
 * from EventListCount on.
 */
#include "tests/support/ScenarioExpectation.h"

#include "data/DateTime.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// For a fraction of a day this is about 0.09 ms: wide enough for rounding, yet far below one
// second, about 1.16e-5.
constexpr double closeEnough = 1e-9;

bool near(double a, double b) {
    return std::fabs(a - b) < closeEnough;
}

auto key(const TIntArch& r) {
    return std::tuple(r.DateTime, r.Event, r.Value);
}
auto key(const TExtArch& r) {
    return std::tuple(r.Date, r.MinTime, r.MaxTime, r.MinValue, r.MaxValue);
}
bool same(const TIntArch& a, const TIntArch& b) {
    return near(a.DateTime, b.DateTime) && a.Event == b.Event && a.Value == b.Value;
}
bool same(const TExtArch& a, const TExtArch& b) {
    return near(a.Date, b.Date) && near(a.MinTime, b.MinTime) && near(a.MaxTime, b.MaxTime) &&
           a.MinValue == b.MinValue && a.MaxValue == b.MaxValue;
}

// Takes the lists by value because it sorts them; the index in a failure message is therefore the
// place in sorted order.
template <typename Record>
testing::AssertionResult sameRecordsOf(std::vector<Record> actual, std::vector<Record> expected,
                                       int list) {
    // Equal sizes are also what lets the loop below index expected by actual's length.
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "list " << list << " holds " << actual.size()
                                           << " records, expected " << expected.size();
    const auto byKey = [](const Record& a, const Record& b) { return key(a) < key(b); };
    std::sort(actual.begin(), actual.end(), byKey);
    std::sort(expected.begin(), expected.end(), byKey);
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!same(actual[i], expected[i]))
            return testing::AssertionFailure() << "list " << list << " differs at " << i;
    return testing::AssertionSuccess();
}

// For example, 6:30:00 gives 0.25 + 0.020833 = 0.270833.
double dayFraction(int hour, int minute, int second) {
    return hour / 24.0 + minute / 1440.0 + second / 86400.0;
}

} // namespace

TArchive expectedArchive(const sim::ScenarioData& data) {
    TArchive archive;
    for (int kind = 0; kind < 3; ++kind)
        for (const sim::Event& e : data.events[static_cast<std::size_t>(kind)]) {
            // The year is fixed at 2000, a leap year, so 29 February makes a valid date.
            const TIntArch record{
                encodeDateTime(QDate(2000, e.month, e.day), QTime(e.hour, e.minute, e.second)),
                e.event, e.value};
            // Event channels count from 1: channel 2 goes only to index 1, while 0 or anything
            // above 4 goes to all four lists.
            for (int channel = 0; channel < 4; ++channel)
                if (e.channel == channel + 1 || e.channel == 0 || e.channel > 4)
                    archive.Events[static_cast<std::size_t>(ListIndex(kind, channel))].push_back(
                        record);
        }
    // The year is an offset from 2000, so 24 means 2024. The record is filled by position: date,
    // then time and value of the minimum, then of the maximum.
    for (std::size_t c = 0; c < 4; ++c)
        for (const sim::DailyEntry& d : data.daily[c])
            archive.Daily[c].push_back(
                {encodeDate(QDate(2000 + d.year, d.month, d.day)),
                 dayFraction(d.minHour, d.minMinute, d.minSecond), d.minValue,
                 dayFraction(d.maxHour, d.maxMinute, d.maxSecond), d.maxValue});
    return archive;
}

TSettingsBlock expectedSettings(const sim::Settings& s) {
    TSettingsBlock settings;
    settings.LowSetpoint = s.lowSetpoint;
    settings.HighSetpoint = s.highSetpoint;
    settings.ArchivePeriod = s.archivePeriod;
    settings.DeviceAddress = s.deviceAddress;
    settings.Coefficient = s.coefficient;
    settings.ZeroLevel = s.zeroLevel;
    return settings;
}

testing::AssertionResult sameList(const TArchive& actual, const TArchive& expected, int list) {
    if (list < EventListCount)
        return sameRecordsOf(actual.Events[static_cast<std::size_t>(list)],
                             expected.Events[static_cast<std::size_t>(list)], list);
    // The list numbered EventListCount is daily channel 0.
    const auto channel = static_cast<std::size_t>(list - EventListCount);
    return sameRecordsOf(actual.Daily[channel], expected.Daily[channel], list);
}

testing::AssertionResult sameRecords(const TArchive& actual, const TArchive& expected) {
    // Stops at the first list that differs and passes on its message.
    for (int list = 0; list < EventListCount + DailyListCount; ++list)
        if (auto result = sameList(actual, expected, list); !result)
            return result;
    return testing::AssertionSuccess();
}
