#pragma once
// What the fleet page and the fleet API show of each monitor: the history's summary of the
// device and its dips and excursions over the last 7 and 30 days, counted as the summary of a
// channel counts them.

#include "history/HistoryQuery.h"

#include <QDate>
#include <array>
#include <vector>

namespace web {

struct FleetRow {
    static constexpr std::array<int, 2> Windows{7, 30}; // days, today included

    history::DeviceSummary device;
    std::array<int, Windows.size()> dips{};
    std::array<int, Windows.size()> excursions{};
};

history::Status fleetStatus(history::HistoryDatabase& database, QDate today,
                            std::vector<FleetRow>& rows);

} // namespace web
