#pragma once
// Writing one read into the history, all or nothing: the device, the read with its settings
// block, every event once with its real year, every day once with the values of the latest
// read of it.

#include "HistoryDatabase.h"

#include "data/QV.h"

namespace history {

// Who read what, when and where: what the reader names of a read (see KeptRead.h).
struct ReadOrigin {
    QString device;       // the operator's name for the monitor
    uint8_t address = 1;  // the address it answers at
    TDateTime readAt = 0; // local moment of the read; the real years depend on it
    QString source;       // the port or the file it came from
};

struct ReadRecord : ReadOrigin {
    QString host; // the computer that read it
    TSettingsBlock settings;
    bool settingsRead = true; // false for a read of one archive: settings are the defaults
    TArchive archive;
};

struct WriteSummary {
    qint64 newEvents = 0;
    qint64 events = 0; // events of this read, counted once
    qint64 days = 0;
    bool readWasKnown = false; // the same device and moment were written before
};

// The device name as it is kept, or the reason it is refused.
std::optional<QString> deviceName(const QString& given, QString& error);

// One transaction; on any failure nothing of this read stays in the database.
[[nodiscard]] Status writeRead(HistoryDatabase& database, const ReadRecord& read,
                               WriteSummary* summary = nullptr);

} // namespace history
