#pragma once
// One piece of history work off the thread that asks: the history opened on the worker
// thread with a connection of its own, the work done there, the outcome handed back.

#include "BackgroundTask.h"
#include "HistoryDatabase.h"
#include "HistoryQuery.h"
#include "ReadWriter.h"

#include <vector>

namespace history {

template <typename Value> struct HistoryOutcome {
    Status status;       // ok, or why not
    bool opened = false; // false: the history could not be opened, the work never ran
    Value value;
};

using DeviceList = HistoryOutcome<std::vector<DeviceSummary>>;
using KeptWrite = HistoryOutcome<WriteSummary>;
using LoadedHistory = HistoryOutcome<DeviceHistory>;

template <typename Value> class BackgroundHistory {
public:
    using Work = std::function<Status(HistoryDatabase& database, Value& value)>;
    using Delivery = std::function<void(HistoryOutcome<Value>)>;

    // Opens the history at location in mode and runs work on it, on a worker thread; delivery
    // then runs once on this thread's event loop, unless this object is gone by then. The
    // delivery must not destroy this object. Destroying it stops the work: a write not yet
    // committed is rolled back.
    BackgroundHistory(Location location, HistoryDatabase::Mode mode, Work work, Delivery delivery)
        : Task(
              [this, location = std::move(location), mode,
               work = std::move(work)](const std::atomic<bool>& stop) {
                  // The connection belongs to this thread: opened, used and closed here.
                  HistoryDatabase database;
                  database.stopWhen(&stop);
                  Outcome.status = database.open(location, mode);
                  Outcome.opened = Outcome.status.ok();
                  if (Outcome.opened)
                      Outcome.status = work(database, Outcome.value);
              },
              [this, delivery = std::move(delivery)] { delivery(std::move(Outcome)); }) {}

private:
    HistoryOutcome<Value> Outcome; // the worker's until it ends; before Task, which fills it
    BackgroundTask Task;
};

} // namespace history
