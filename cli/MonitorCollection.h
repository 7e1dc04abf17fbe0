#pragma once
// The collection of one monitor on a worker thread of collect: tries with a pause that
// doubles between them, all within the monitor's time limit; every try recorded in the
// history as an attempt, a good read kept there as read --device keeps it.

#include "fleet/FleetFile.h"
#include "history/AttemptLog.h"
#include "history/HistoryDatabase.h"
#include "serial/PortConfig.h"

#include <QString>
#include <atomic>

class TQV;

namespace cli {

// A monitor with its port worked out (Config.ini, the fleet file's settings over it).
struct ResolvedMonitor {
    fleet::Monitor monitor;
    QString devicePath; // what the driver opens: the line
    QString label;      // how messages and the attempts name the port
    TDCB dcb;
    uint8_t lineControl = 1;
    uint16_t waitTime = 500;
};

struct CollectionResult {
    history::AttemptOutcome outcome = history::AttemptOutcome::Ok;
    QString reason; // of the last try
    int tries = 0;
    QString recordProblem; // an attempt the history did not take
    // Another collect read it while this one waited for the line: nothing was tried.
    bool readMeanwhile = false;
};

// The first pause between two tries; it doubles up to this cap.
constexpr int FirstRetryPauseMs = 1000;
constexpr int LastRetryPauseMs = 60000;

// Runs on the calling thread, which must have no event loop running (one is run here); stop
// ends it within milliseconds.
CollectionResult collectMonitor(TQV& store, history::HistoryDatabase& database,
                                const ResolvedMonitor& resolved, const std::atomic<bool>& stop);

} // namespace cli
