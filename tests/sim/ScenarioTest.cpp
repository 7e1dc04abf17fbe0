// What the scenarios promise: a plausible month, an empty device and a full one.
#include "sim/SimDevice.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

using sim::Event;
using sim::Scenario;

namespace {

// Indexed from zero, while events number their channels from 1; callers subtract one.
constexpr std::array<double, 4> nominalVolts = {220, 220, 110, 27};
// In the order of ScenarioData::events, so one index picks both an archive and its command.
constexpr std::array<uint8_t, 3> eventCommands = {0xA0, 0xA4, 0xA8};

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool validDate(int year, int month, int day) {
    constexpr int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it serves as an index; 0 or 13 would read outside the table.
    if (month < 1 || month > 12 || day < 1)
        return false;
    return day <= length[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

bool validTime(int hour, int minute, int second) {
    return hour < 24 && minute < 60 && second < 60;
}

// False for 0 and for numbers above 4, which do not name a single channel.
bool oneChannel(const Event& e) {
    return e.channel >= 1 && e.channel <= 4;
}

// Turns a raw reading into volts: with a coefficient of 1.1, a raw 200 is 220 V. The channel
// counts from zero.
double volts(const sim::Settings& s, int channel, uint16_t raw) {
    return raw * static_cast<double>(s.coefficient[channel]);
}

// Setpoints are percentages of the channel's nominal voltage.
double setpointVolts(uint8_t percent, int channel) {
    // For example, 90 percent on the third channel is 90 * 110 / 100 = 99 V.
    return percent * nominalVolts[channel] / 100;
}

// The setpoints must lie on either side of 100 percent, so that the nominal voltage itself is
// within the limits.
TEST(DemoScenario, SettingsLookLikeAnInstalledDevice) {
    const sim::Settings s = sim::scenarioData(Scenario::Demo).settings;
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(s.coefficient[c], 1.1, 0.05) << c;
        EXPECT_EQ(s.zeroLevel[c], 500) << c;
        EXPECT_LT(s.lowSetpoint[c], s.highSetpoint[c]) << c;
        EXPECT_LT(s.lowSetpoint[c], 100) << c;
        EXPECT_GT(s.highSetpoint[c], 100) << c;
    }
    EXPECT_GT(s.archivePeriod, 0);
    EXPECT_EQ(s.deviceAddress, 1);
}

TEST(DemoScenario, EventsAreValidAndPlausible) {
    const sim::ScenarioData data = sim::scenarioData(Scenario::Demo);
    for (size_t a = 0; a < 3; ++a) {
        ASSERT_FALSE(data.events[a].empty()) << a;
        for (const Event& e : data.events[a]) {
            // An event carries no year. 2000 is a leap year, so 29 February is accepted.
            EXPECT_TRUE(validDate(2000, e.month, e.day)) << a;
            EXPECT_TRUE(validTime(e.hour, e.minute, e.second)) << a;
            EXPECT_TRUE(e.event == 3 || e.event == 12 || e.event == 5) << int(e.event);
            // Power-on concerns the whole device; the other codes one channel.
            EXPECT_EQ(e.event == 5, e.channel == 0) << a;
            // Readings without a single channel have no coefficient to convert them. For a nominal
            // 220 V the bounds are 110 V and 286 V.
            if (oneChannel(e)) {
                const double v = volts(data.settings, e.channel - 1, e.value);
                EXPECT_GT(v, 0.5 * nominalVolts[e.channel - 1]);
                EXPECT_LT(v, 1.3 * nominalVolts[e.channel - 1]);
            }
        }
    }
}

// Dips go below the lower setpoint, excursions above the upper one, and both come back.
TEST(DemoScenario, DipsAndExcursionsCrossTheirSetpoints) {
    const sim::ScenarioData data = sim::scenarioData(Scenario::Demo);
    const sim::Settings& s = data.settings;
    // Only the first two archives, dips and excursions, are checked here.
    for (size_t a = 0; a < 2; ++a) {
        std::set<int> channels;
        int outs = 0, backs = 0, powerOns = 0;
        for (const Event& e : data.events[a]) {
            // Has to come before the channel is used: power-on has channel 0, which would give the
            // index -1.
            if (e.event == 5) {
                ++powerOns;
                continue;
            }
            channels.insert(e.channel);
            const int c = e.channel - 1;
            const double v = volts(s, c, e.value);
            if (e.event == 3) {
                ++outs;
                if (a == 0)
                    EXPECT_LT(v, setpointVolts(s.lowSetpoint[c], c));
                else
                    EXPECT_GT(v, setpointVolts(s.highSetpoint[c], c));
            } else {
                // Code 12, the return to normal, as the test above admits no other code here. The
                // voltage must lie between the setpoints, limits included.
                ++backs;
                EXPECT_GE(v, setpointVolts(s.lowSetpoint[c], c));
                EXPECT_LE(v, setpointVolts(s.highSetpoint[c], c));
            }
        }
        EXPECT_GE(channels.size(), 2u) << a;
        EXPECT_LT(channels.size(), 4u) << "only some channels misbehave";
        // Compares totals only; it does not pair each return with its own departure.
        EXPECT_EQ(outs, backs) << a;
        EXPECT_GE(powerOns, 1) << a;
    }
}

TEST(DemoScenario, ThirtyDailyRecordsPerChannel) {
    const sim::ScenarioData data = sim::scenarioData(Scenario::Demo);
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(data.daily[c].size(), 30u) << c;
        std::set<std::tuple<int, int, int>> days;
        for (const sim::DailyEntry& d : data.daily[c]) {
            EXPECT_GE(d.year, 20);
            EXPECT_TRUE(validDate(2000 + d.year, d.month, d.day));
            EXPECT_TRUE(validTime(d.minHour, d.minMinute, d.minSecond));
            EXPECT_TRUE(validTime(d.maxHour, d.maxMinute, d.maxSecond));
            EXPECT_LT(d.minValue, d.maxValue);
            // For a nominal 220 V the daily extremes may differ by 26.4 V, so they lie between
            // 193.6 V and 246.4 V.
            EXPECT_NEAR(volts(data.settings, c, d.minValue), nominalVolts[c],
                        0.12 * nominalVolts[c]);
            EXPECT_NEAR(volts(data.settings, c, d.maxValue), nominalVolts[c],
                        0.12 * nominalVolts[c]);
            // The set drops duplicates, so 30 entries in it mean 30 different dates.
            days.insert({d.year, d.month, d.day});
        }
        EXPECT_EQ(days.size(), 30u) << "one record a day, channel " << c;
    }
}

TEST(EmptyScenario, EverySlotIsEmptyButTheSettingsAreValid) {
    const sim::ScenarioData data = sim::scenarioData(Scenario::Empty);
    for (uint8_t command : eventCommands) {
        const std::vector<uint8_t> block = sim::replyBlock(data, command);
        // An event slot is empty when its first byte is 0xFF.
        for (size_t j = 0; j < 2048; ++j)
            ASSERT_EQ(block[16 * j], 0xFF) << int(command) << " slot " << j;
    }
    const std::vector<uint8_t> daily = sim::replyBlock(data, 0xAE);
    // A daily slot counts as empty when its first byte is not the number of the channel whose area
    // it lies in, so the test does not insist on 0xFF.
    for (size_t c = 0; c < 4; ++c)
        for (size_t n = 0; n < 30; ++n)
            ASSERT_NE(daily[512 * c + 16 * n], c + 1) << c << " entry " << n;
    const auto settings = sim::replyBlock(data, 0xAC);
    const auto demoSettings = sim::replyBlock(sim::scenarioData(Scenario::Demo), 0xAC);
    // The 72 bytes reach from the setpoints to the end of the zero levels, which start at 64 and
    // take four times two bytes.
    EXPECT_TRUE(std::equal(settings.begin(), settings.begin() + 72, demoSettings.begin()));
}

TEST(FullScenario, EveryArchiveHolds2048AllChannelEventsAtDistinctTimes) {
    const sim::ScenarioData data = sim::scenarioData(Scenario::Full);
    for (size_t a = 0; a < 3; ++a) {
        ASSERT_EQ(data.events[a].size(), 2048u);
        // Month, day, hour, minute and second together form the key, so two events in the same
        // second would leave fewer than 2048 entries.
        std::set<std::tuple<int, int, int, int, int>> times;
        for (const Event& e : data.events[a]) {
            EXPECT_FALSE(oneChannel(e));
            EXPECT_TRUE(validDate(2000, e.month, e.day));
            EXPECT_TRUE(validTime(e.hour, e.minute, e.second));
            times.insert({e.month, e.day, e.hour, e.minute, e.second});
        }
        EXPECT_EQ(times.size(), 2048u) << a;
        const std::vector<uint8_t> block = sim::replyBlock(data, eventCommands[a]);
        // The first byte of a slot holds the seconds in BCD, at most 0x59 for a valid time, so a
        // filled slot cannot look empty.
        for (size_t j = 0; j < 2048; ++j)
            ASSERT_NE(block[16 * j], 0xFF) << j;
    }
}

} // namespace
