#pragma once
// What the window asks of the history of reads. The history lives in a module of its own (it
// needs Qt SQL, SQLite and libpq), so the window reaches it through this interface only.

#include "history/BackgroundHistory.h"
#include "history/HistoryLocation.h"

#include <memory>
#include <optional>

class TQV;

// History work on its way on a thread of its own; dropping it stops the work (a write not yet
// committed is rolled back) and nothing is delivered.
class TPendingHistoryWork {
public:
    virtual ~TPendingHistoryWork() = default;
};

class THistoryAccess {
public:
    virtual ~THistoryAccess() = default;

    // The history named by text (empty: the default), or nullopt with the reason in error.
    virtual std::optional<history::Location> Locate(const QString& text, QString& error) = 0;
    // How the message line names it.
    virtual QString Display(const history::Location& location) = 0;

    // Each opens the history on a thread of its own with a connection of its own; delivery
    // runs on this thread's loop.
    // The known devices.
    virtual std::unique_ptr<TPendingHistoryWork>
    ListDevices(const history::Location& location, bool forWriting,
                std::function<void(history::DeviceList)> delivery) = 0;
    // What the store holds now, kept under origin.
    virtual std::unique_ptr<TPendingHistoryWork>
    Write(const history::Location& location, const history::ReadOrigin& origin, const TQV& store,
          std::function<void(history::KeptWrite)> delivery) = 0;
    virtual std::unique_ptr<TPendingHistoryWork>
    Load(const history::Location& location, const QString& device, const history::Range& range,
         std::function<void(history::LoadedHistory)> delivery) = 0;
};
