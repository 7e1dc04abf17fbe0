#include "FleetCache.h"

namespace web {

history::Status FleetCache::rows(const HistoryAccess& history, QDate today,
                                 std::vector<FleetRow>& rows) {
    const std::lock_guard guard(Lock);
    const auto now = Clock::now();
    if (Period.count() > 0 && Day == today && now - Made < Period) {
        rows = Rows;
        return history::Status::success();
    }
    history::Status status;
    history::HistoryDatabase* database = history.connection(status);
    if (database)
        status = fleetStatus(*database, today, rows);
    if (!status.ok()) {
        history.reset();
        Day = QDate();
        return status;
    }
    Rows = rows;
    Day = today;
    Made = now;
    return status;
}

} // namespace web
