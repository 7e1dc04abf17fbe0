#pragma once
// What the window asks of the history of reads. The history lives in a module of its own (it
// needs Qt SQL, SQLite and libpq), so the window reaches it through this interface only.

#include "history/BackgroundDeviceList.h"
#include "history/HistoryLocation.h"
#include "history/HistoryQuery.h"
#include "history/ReadWriter.h"

#include <memory>
#include <optional>

class TQV;

// A list of the known devices on its way; dropping it stops the work and nothing is delivered.
class TPendingDeviceList {
public:
    virtual ~TPendingDeviceList() = default;
};

class THistoryAccess {
public:
    virtual ~THistoryAccess() = default;

    // The history named by text (empty: the default), or nullopt with the reason in error.
    virtual std::optional<history::Location> Locate(const QString& text, QString& error) = 0;
    // How the message line names it.
    virtual QString Display(const history::Location& location) = 0;
    // Lists the known devices on a thread of their own; delivery runs on this thread's loop.
    virtual std::unique_ptr<TPendingDeviceList>
    ListDevices(const history::Location& location, bool forWriting,
                history::BackgroundDeviceList::Delivery delivery) = 0;

    // The one database that Write and Load use.
    virtual history::Status Open(const history::Location& location, bool forWriting) = 0;
    // What the store holds, kept under origin.
    virtual history::Status Write(const history::ReadOrigin& origin, const TQV& store,
                                  history::WriteSummary& summary) = 0;
    virtual history::Status Load(const QString& device, const history::Range& range,
                                 history::DeviceHistory& kept) = 0;
};
