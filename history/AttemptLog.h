#pragma once
// The collector's record of every attempt to read a monitor, good or not, and what the history
// knows of each monitor's latest read and attempt.

#include "HistoryDatabase.h"

#include "data/DateTime.h"

#include <map>
#include <optional>

namespace history {

enum class AttemptOutcome {
    Ok,        // read and kept
    PortError, // the port could not be opened (result 1)
    WrongData, // no valid reply (result 2)
    TimeLimit, // the monitor's time limit ended the read
    Aborted,   // the run was cancelled (Ctrl-C, SIGTERM)
    NotKept,   // read, but the history refused it
};

// "ok", "port", "wrong-data", "time-limit", "aborted", "not-kept": the words kept in the table
// and shown by the tools.
QString outcomeName(AttemptOutcome outcome);
std::optional<AttemptOutcome> outcomeNamed(const QString& name);

struct Attempt {
    QString monitor; // the device name the history keeps its reads under
    TDateTime startedAt = 0;
    TDateTime endedAt = 0;
    AttemptOutcome outcome = AttemptOutcome::Ok;
    QString reason;   // why it failed (the port's or the reply's reason); empty when good
    qint64 bytes = 0; // what came from the device in the attempt
    QString port;
    QString host;

    bool operator==(const Attempt&) const = default;
};

[[nodiscard]] Status recordAttempt(HistoryDatabase& database, const Attempt& attempt);

struct MonitorActivity {
    std::optional<TDateTime> lastGoodRead; // the latest read kept under its name, by any program
    std::optional<Attempt> lastAttempt;    // the latest attempt of the collector
};

// The activity of each of the names (a name the history does not know has none).
[[nodiscard]] Status monitorActivity(HistoryDatabase& database, const QStringList& names,
                                     std::map<QString, MonitorActivity>& activity);

} // namespace history
