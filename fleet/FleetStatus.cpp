/*
 * Judges each monitor by the age of its last good read against its interval, once shortened by a
 * slack and once lengthened by a grace. The history lookup is kept apart from the judgement, which
 * works only on the values it is given.
 */
#include "FleetStatus.h"

#include <algorithm>

namespace fleet {

namespace {

using std::chrono::seconds;

constexpr double secondsPerDay = 86400;

} // namespace

// A daily interval gives the full 10 minutes, as its twentieth is 72; an hourly one gives 3
// minutes.
seconds slackFor(seconds every) {
    return std::min<seconds>(every / 20, std::chrono::minutes(10));
}

// A day gives 6 hours; below 4 hours the one-hour minimum applies.
seconds graceFor(seconds every) {
    return std::max<seconds>(every / 4, std::chrono::hours(1));
}

std::vector<MonitorStatus> fleetStatus(const Fleet& fleet,
                                       const std::map<QString, history::MonitorActivity>& activity,
                                       TDateTime now) {
    std::vector<MonitorStatus> result;
    for (const Monitor& monitor : fleet.monitors) {
        MonitorStatus status;
        status.name = monitor.name;
        status.every = monitor.every;
        if (const auto it = activity.find(monitor.name); it != activity.end()) {
            status.lastGoodRead = it->second.lastGoodRead;
            status.lastAttempt = it->second.lastAttempt;
        }
        if (status.lastGoodRead) {
            // Times differ in days. A daily monitor is due from 85800 seconds and overdue past
            // 108000, which is 30 hours.
            const double age = (now - *status.lastGoodRead) * secondsPerDay;
            status.due = age >= double((monitor.every - slackFor(monitor.every)).count());
            status.overdue = age > double((monitor.every + graceFor(monitor.every)).count());
        } else {
            // An attempt that failed does not count: without a good read the monitor is both.
            status.due = status.overdue = true;
        }
        result.push_back(status);
    }
    return result;
}

history::Status loadFleetStatus(history::HistoryDatabase& database, const Fleet& fleet,
                                TDateTime now, std::vector<MonitorStatus>& status) {
    QStringList names;
    for (const Monitor& monitor : fleet.monitors)
        names << monitor.name;
    std::map<QString, history::MonitorActivity> activity;
    history::Status found = history::monitorActivity(database, names, activity);
    // A failed lookup leaves the caller's status as it was.
    if (found.ok())
        status = fleetStatus(fleet, activity, now);
    return found;
}

} // namespace fleet
