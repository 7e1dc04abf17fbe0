#pragma once
// What the window asks of the history of reads. The history lives in a module of its own (it
// needs Qt SQL, SQLite and libpq), so the window reaches it through this interface only.

#include "history/HistoryQuery.h"
#include "history/ReadWriter.h"

class TQV;

class THistoryAccess {
public:
    virtual ~THistoryAccess() = default;

    // locationText empty is the default history; display is how the message line names it.
    virtual history::Status Open(const QString& locationText, bool forWriting,
                                 QString& display) = 0;
    virtual history::Status ListDevices(std::vector<history::DeviceSummary>& devices) = 0;
    // What the store holds, kept under origin.
    virtual history::Status Write(const history::ReadOrigin& origin, const TQV& store,
                                  history::WriteSummary& summary) = 0;
    virtual history::Status Load(const QString& device, const history::Range& range,
                                 history::DeviceHistory& kept) = 0;
};
