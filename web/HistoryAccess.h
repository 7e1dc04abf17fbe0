#pragma once
// The history as the web view reads it: one read-only connection per worker thread (a Qt SQL
// connection belongs to the thread that opened it), opened on the thread's first request and
// again after a failure.

#include "history/HistoryDatabase.h"

namespace web {

class HistoryAccess {
public:
    explicit HistoryAccess(history::Location location) : Where(std::move(location)) {}

    // The calling thread's connection, or the reason there is none.
    history::HistoryDatabase* connection(history::Status& status) const;
    // After a failed query: the next request opens the connection anew.
    void reset() const;
    // Opens and closes one connection, to refuse a wrong --db at start.
    history::Status check() const;

    const history::Location& location() const { return Where; }

private:
    history::Location Where;
    history::Status openReadOnly(history::HistoryDatabase& database) const;
};

} // namespace web
