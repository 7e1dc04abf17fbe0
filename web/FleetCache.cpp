/*
 * Serves the fleet rows from a kept copy until it reaches the age of the period; the lock is held
 * through the queries, so concurrent callers wait and can then take the new copy.
 */
#include "FleetCache.h"

#include "data/DateTime.h"

#include <QDateTime>

namespace web {

history::Status FleetCache::rows(const HistoryAccess& history, std::vector<FleetRow>& rows) {
    const std::lock_guard guard(Lock);
    const auto now = Clock::now();
    if (Period.count() > 0 && Made && now - *Made < Period) {
        rows = Rows;
        return history::Status::success();
    }
    history::Status status;
    history::HistoryDatabase* database = history.connection(status);
    if (database)
        status = fleetStatus(*database, Monitors, toTDateTime(QDateTime::currentDateTime()), rows);
    if (!status.ok()) {
        history.reset();
        // Without a time stamp the kept copy is not served, so the next call queries again.
        Made.reset();
        return status;
    }
    Rows = rows;
    Made = now;
    return status;
}

} // namespace web
