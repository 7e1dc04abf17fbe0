#pragma once
// What the history gives back: a device's records in a date range, with real years, as the
// store holds them (so the grids and the tool show them as they show a read), and the list of
// known devices.

#include "HistoryDatabase.h"

#include "data/QV.h"

#include <QDate>
#include <optional>
#include <vector>

namespace history {

struct DeviceSummary {
    QString name;
    int address = 0;
    qint64 reads = 0;
    std::optional<TDateTime> firstRead, lastRead;
    std::optional<TDateTime> firstEvent, lastEvent;
};

struct Range {
    std::optional<QDate> from; // both days included
    std::optional<QDate> to;
    int firstList = 0; // lists firstList..lastList only
    int lastList = ListCount - 1;
};

struct DeviceHistory {
    TArchive archive;          // newest first in every list
    TSettingsBlock settings;   // of the latest read up to the range's end
    bool settingsRead = false; // false: no read held them, settings are the defaults
    qint64 reads = 0;          // reads of the device up to the range's end
};

Status listDevices(HistoryDatabase& database, std::vector<DeviceSummary>& devices);

// Refused, naming the known devices, when the history has no device of that name.
Status loadDevice(HistoryDatabase& database, const QString& device, const Range& range,
                  DeviceHistory& result);

} // namespace history
