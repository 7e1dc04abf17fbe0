#pragma once
// What happened on one channel, worked out from the store's lists: counts of events, the time
// out of tolerance, the deepest dip, the daily extremes and the dips by depth class. Times are
// placed by EventYear, so that they agree with the daily values.

#include "DipBands.h"
#include "Records.h"

#include <optional>
#include <vector>

struct TArchive;

// From a "Выход за допуск" to the next "Вход в допуск" of the channel's excursion list.
struct ExcursionPeriod {
    TDateTime start = 0;
    TDateTime end = 0;
    // Still out at the channel's last record: end is that record's time.
    bool open = false;
    double days() const { return end - start; }
};

struct PlacedDip {
    TIntArch record;
    TDateTime at = 0;
};

struct ChannelSummary {
    int channel = 0;
    int dips = 0;       // "Выход за допуск" records of the dip list
    int excursions = 0; // "Выход за допуск" records of the excursion list
    int powerOns = 0; // "Включение питания" records, one per moment over the channel's lists
    std::vector<ExcursionPeriod> periods; // oldest first
    double outOfToleranceDays = 0;
    std::optional<ExcursionPeriod> longest;
    std::optional<PlacedDip> deepestDip;
    std::optional<TExtArch> lowestDay;  // by MinValue
    std::optional<TExtArch> highestDay; // by MaxValue
    std::optional<TDateTime> firstRecord;
    std::optional<TDateTime> lastRecord;
    std::array<int, DipBandCount> dipBands{};

    bool endsOpen() const { return !periods.empty() && periods.back().open; }
};

// readAt: the moment of the read when known, for the year of the events (EventYear).
ChannelSummary summarizeChannel(const TArchive& archive, const TSettingsBlock& settings,
                                int channel, std::optional<TDateTime> readAt = std::nullopt);
