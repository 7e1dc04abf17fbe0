// The contents of the three scenarios the simulator can serve.
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr uint8_t outOfTolerance = 3;
constexpr uint8_t backInTolerance = 12;
constexpr uint8_t powerOn = 5;
constexpr uint8_t allChannels = 0;

// A month of an installation: March 2026. Raw nominals for ~220 V, 220 V, 110 V and 27 V.
constexpr uint8_t demoYear = 26;
constexpr uint8_t demoMonth = 3;
constexpr std::array<uint16_t, 4> nominal = {200, 200, 100, 25};

Settings demoSettings() {
    Settings s{};
    // Percent of the channel's nominal voltage.
    s.lowSetpoint = {90, 90, 90, 88};
    s.highSetpoint = {110, 110, 110, 112};
    s.archivePeriod = 60;
    s.deviceAddress = 1;
    s.coefficient = {1.1f, 1.1f, 1.1f, 1.08f};
    s.zeroLevel = {500, 500, 500, 500};
    return s;
}

struct Time {
    uint8_t day, hour, minute, second;
};

// One episode out of tolerance: where it went, how far, and when it came back.
struct Episode {
    uint8_t channel;
    Time start;
    uint16_t extreme;
    Time end;
    uint16_t recovered;
};

Event event(const Time& t, uint8_t channel, uint8_t code, uint16_t value) {
    return {demoMonth, t.day, t.hour, t.minute, t.second, channel, code, value};
}

const std::vector<Episode> dips = {
    {1, {3, 7, 14, 22}, 172, {3, 7, 16, 5}, 198},
    {2, {5, 18, 40, 0}, 165, {5, 18, 41, 30}, 201},
    {1, {9, 0, 0, 9}, 150, {9, 0, 2, 48}, 199},
    {3, {11, 12, 5, 33}, 81, {11, 12, 9, 7}, 99},
    {2, {14, 6, 10, 2}, 120, {14, 6, 12, 40}, 197},
    {1, {20, 21, 47, 15}, 176, {20, 21, 50, 0}, 203},
    {3, {26, 9, 3, 58}, 87, {26, 9, 4, 30}, 101},
    {2, {30, 23, 58, 1}, 178, {30, 23, 59, 59}, 200},
};

const std::vector<Episode> excursions = {
    {1, {2, 13, 30, 0}, 226, {2, 13, 31, 12}, 205},  {4, {7, 4, 45, 10}, 30, {7, 4, 52, 0}, 26},
    {1, {15, 16, 2, 44}, 231, {15, 16, 5, 1}, 207},  {4, {22, 10, 19, 5}, 29, {22, 10, 20, 55}, 25},
    {2, {28, 19, 0, 30}, 224, {28, 19, 1, 15}, 209},
};

// The device was switched on at the start of the month and again after an outage.
const std::vector<Time> powerOns = {{1, 0, 0, 5}, {14, 6, 12, 40}};

std::vector<Event> episodeEvents(const std::vector<Episode>& episodes) {
    std::vector<Event> events;
    events.reserve(powerOns.size() + 2 * episodes.size());
    for (const Time& t : powerOns)
        events.push_back(event(t, allChannels, powerOn, 0));
    for (const Episode& e : episodes) {
        events.push_back(event(e.start, e.channel, outOfTolerance, e.extreme));
        events.push_back(event(e.end, e.channel, backInTolerance, e.recovered));
    }
    return events;
}

std::vector<Event> excursionValues() {
    std::vector<Event> events;
    events.reserve(excursions.size());
    for (const Episode& e : excursions)
        events.push_back(event(e.start, e.channel, outOfTolerance, e.extreme));
    return events;
}

std::array<std::vector<DailyEntry>, 4> demoDaily() {
    std::array<std::vector<DailyEntry>, 4> daily;
    for (uint8_t c = 0; c < 4; ++c) {
        // Small day-to-day swings, a few percent of the nominal; the minimum and the maximum
        // of a day never fall in the same hour.
        const auto swing = static_cast<uint16_t>(nominal[c] / 25 + 1);
        for (uint8_t day = 1; day <= 30; ++day) {
            const auto below = static_cast<uint16_t>(1 + (day * 7 + c * 3) % swing);
            const auto above = static_cast<uint16_t>(1 + (day * 5 + c) % swing);
            daily[c].push_back(
                {demoYear, demoMonth, day, static_cast<uint8_t>((day * 5 + c) % 24),
                 static_cast<uint8_t>((day * 13) % 60), static_cast<uint8_t>((day * 29 + c) % 60),
                 static_cast<uint16_t>(nominal[c] - below),
                 static_cast<uint8_t>((day * 7 + 13 + c) % 24),
                 static_cast<uint8_t>((day * 17 + c) % 60), static_cast<uint8_t>((day * 11) % 60),
                 static_cast<uint16_t>(nominal[c] + above)});
        }
    }
    return daily;
}

ScenarioData demo() {
    ScenarioData data;
    data.events = {episodeEvents(dips), episodeEvents(excursions), excursionValues()};
    data.daily = demoDaily();
    data.settings = demoSettings();
    return data;
}

// 2048 all-channel events a minute apart from 1 January, alternating out and back in.
std::vector<Event> fullArchive() {
    std::vector<Event> events;
    for (int j = 0; j < 2048; ++j) {
        const bool out = j % 2 == 0;
        events.push_back({1, static_cast<uint8_t>(1 + j / 1440), static_cast<uint8_t>(j / 60 % 24),
                          static_cast<uint8_t>(j % 60), static_cast<uint8_t>(j % 7), allChannels,
                          out ? outOfTolerance : backInTolerance,
                          static_cast<uint16_t>(out ? 170 + j % 10 : 200)});
    }
    return events;
}

} // namespace

ScenarioData scenarioData(Scenario scenario) {
    ScenarioData data;
    data.settings = demoSettings();
    switch (scenario) {
    case Scenario::Demo:
        return demo();
    case Scenario::Empty:
        break;
    case Scenario::Full:
        data.events = {fullArchive(), fullArchive(), fullArchive()};
        data.daily = demoDaily();
        break;
    }
    return data;
}

} // namespace sim
