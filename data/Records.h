#pragma once
// The records of the four archives and the numbering of channels and lists; the kinds are
// the device's (serial/DeviceProtocol.h).

#include "serial/DeviceProtocol.h"

#include <array>
#include <cstdint>

// Days since 30 December 1899; the fraction is the time of day (0.5 is noon).
using TDateTime = double;

constexpr int ChannelCount = device::ChannelCount;
constexpr int ListCount = 16;
// Lists 0..11 hold events, 12..15 daily records; list index = kind * 4 + channel.
constexpr int EventListCount = 12;
constexpr int DailyListCount = 4;
constexpr int ListIndex(int kind, int channel) {
    return kind * ChannelCount + channel;
}
constexpr bool IsDailyList(int index) {
    return index >= EventListCount;
}

// One event of the dip and excursion archives.
struct TIntArch {
    TDateTime DateTime = 0;
    uint8_t Event = 0;
    uint16_t Value = 0;
    bool operator==(const TIntArch&) const = default;
};

// One day of the daily archive.
struct TExtArch {
    TDateTime Date = 0;
    double MinTime = 0;
    uint16_t MinValue = 0;
    double MaxTime = 0;
    uint16_t MaxValue = 0;
    bool operator==(const TExtArch&) const = default;
};

// The device's own settings block.
struct TSettingsBlock {
    std::array<uint8_t, ChannelCount> LowSetpoint{90, 90, 90, 90};
    std::array<uint8_t, ChannelCount> HighSetpoint{110, 110, 110, 110};
    uint8_t ArchivePeriod = 1;
    uint8_t DeviceAddress = 1;
    std::array<float, ChannelCount> Coefficient{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<uint16_t, ChannelCount> ZeroLevel{500, 500, 500, 500};
    bool operator==(const TSettingsBlock&) const = default;
};
