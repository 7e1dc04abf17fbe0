#pragma once
// The fleet status is the same for every client and changes only when the history gains a
// read, yet it costs a query per monitor: it is worked out at most once per period, by one
// worker, while the others wait for that result.

#include "FleetStatus.h"
#include "HistoryAccess.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace web {

class FleetCache {
public:
    // A period of zero works the status out for every request.
    FleetCache(fleet::Fleet monitors, std::chrono::milliseconds period)
        : Monitors(std::move(monitors)), Period(period) {}

    history::Status rows(const HistoryAccess& history, std::vector<FleetRow>& rows);

private:
    using Clock = std::chrono::steady_clock;
    const fleet::Fleet Monitors;
    const std::chrono::milliseconds Period;
    std::mutex Lock;
    std::vector<FleetRow> Rows;
    std::optional<Clock::time_point> Made;
};

} // namespace web
