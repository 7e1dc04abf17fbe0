#pragma once
// What happened on one channel, worked out from the store's lists: counts of events, the time
// out of tolerance and in dips, the deepest dip, the daily extremes and the dips by residual
// voltage and duration. Each record counts once however often its file was opened
// (DistinctRecords.h); times are placed by EventYear, so that they agree with the daily values.
// Of equal values the earliest wins: the deepest dip, the lowest and highest daily value.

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

// A "Выход за допуск" of the dip list, ended by the next "Вход в допуск" of that list if one
// comes before the next dip.
struct DipPeriod {
    TIntArch record; // the "Выход за допуск": its value is the residual voltage
    TDateTime start = 0;
    std::optional<TDateTime> end;
    DipBand band = DipBand::From90Up;
    DipDuration duration = DipDuration::NoBackIn;
    // Whole seconds of the device's clock; 0 without an end.
    long long seconds() const;
};

using DipTable = std::array<std::array<int, DipDurationCount>, DipBandCount>;

struct ChannelSummary {
    int channel = 0;
    int dips = 0;       // "Выход за допуск" records of the dip list
    int excursions = 0; // "Выход за допуск" records of the excursion list
    int powerOns = 0; // "Включение питания" records, one per moment over the channel's lists
    int copies = 0;                       // records set aside as copies of one counted already
    std::vector<ExcursionPeriod> periods; // oldest first
    double outOfToleranceDays = 0;
    std::optional<ExcursionPeriod> longest;
    std::vector<DipPeriod> dipPeriods; // oldest first
    double dipDays = 0;                // the dips that have an end
    int openDips = 0;                  // the dips that have none
    std::optional<DipPeriod> deepestDip;
    std::optional<TExtArch> lowestDay;  // by MinValue
    std::optional<TExtArch> highestDay; // by MaxValue
    std::optional<TDateTime> firstRecord;
    std::optional<TDateTime> lastRecord;
    // Dips by residual voltage (rows) and duration (columns); dipBands are the row sums.
    DipTable dipTable{};
    std::array<int, DipBandCount> dipBands{};

    bool endsOpen() const { return !periods.empty() && periods.back().open; }
};

// readAt: the moment of the read when known, for the year of the events (EventYear).
ChannelSummary summarizeChannel(const TArchive& archive, const TSettingsBlock& settings,
                                int channel, std::optional<TDateTime> readAt = std::nullopt);
