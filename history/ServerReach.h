#pragma once
// A connection to a PostgreSQL server made step by step, with a look at the stop flag between
// the steps: Qt's driver connects in one call that nothing can end, for up to its connect time
// of 10 s, so the history tries the way first with this one.

#include "HistoryLocation.h"

#include <atomic>
#include <chrono>

namespace history {

struct ServerReach {
    enum Outcome {
        Reached,     // the server took the connection (then closed again)
        Unreachable, // refused, failed or not answered within the bound: reason says which
        Stopped,     // the stop flag rose first
    };
    Outcome outcome = Reached;
    QString reason;
};

// stop may be null.
ServerReach reachServer(const Location& where, std::chrono::milliseconds bound,
                        const std::atomic<bool>* stop);

} // namespace history
