#pragma once
// What the fleet page and the fleet API show of each monitor: the history's summary of the
// device, where the collector stands with it (last good read, last attempt and its outcome,
// overdue: the same status as `zidave-cli history --status`) when a fleet file names it, and
// its dips and excursions over the last 7 and 30 days, counted as the summary of a channel
// counts them.

#include "fleet/FleetStatus.h"
#include "history/HistoryQuery.h"

#include <QDate>
#include <array>
#include <vector>

namespace web {

struct FleetRow {
    static constexpr std::array<int, 2> Windows{7, 30}; // days, today included

    history::DeviceSummary device;
    std::optional<fleet::MonitorStatus> status; // a monitor of the fleet file
    std::array<int, Windows.size()> dips{};
    std::array<int, Windows.size()> excursions{};
};

// Every device of the history and every monitor of the fleet, by name. now: local time.
history::Status fleetStatus(history::HistoryDatabase& database, const fleet::Fleet& monitors,
                            TDateTime now, std::vector<FleetRow>& rows);

} // namespace web
