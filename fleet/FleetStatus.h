#pragma once
// Where each monitor of a fleet stands: its last good read, the collector's last attempt and
// its outcome, whether it is due for a read and whether it is overdue. The tool's
// `history --status` and the web view's fleet page show the same.

#include "FleetFile.h"

#include "history/AttemptLog.h"

#include <vector>

namespace fleet {

struct MonitorStatus {
    QString name;
    std::chrono::seconds every{0};
    std::optional<TDateTime> lastGoodRead;
    std::optional<history::Attempt> lastAttempt;
    // No good read within its interval (less a small slack): the collector reads it.
    bool due = false;
    // No good read within its interval plus the grace: someone should look.
    bool overdue = false;
};

// A read counts for its interval less this, so that a daily read started by an hourly timer
// keeps its hour instead of slipping by one each day: a twentieth, at most ten minutes.
std::chrono::seconds slackFor(std::chrono::seconds every);
// How long past its interval a monitor may go unread before it is overdue: a quarter of the
// interval, at least the hour between two runs of the timer.
std::chrono::seconds graceFor(std::chrono::seconds every);

// From what the history holds of each monitor, at the moment now (local time).
std::vector<MonitorStatus> fleetStatus(const Fleet& fleet,
                                       const std::map<QString, history::MonitorActivity>& activity,
                                       TDateTime now);
// The same, with the activity looked up in the history.
[[nodiscard]] history::Status loadFleetStatus(history::HistoryDatabase& database,
                                              const Fleet& fleet, TDateTime now,
                                              std::vector<MonitorStatus>& status);

} // namespace fleet
