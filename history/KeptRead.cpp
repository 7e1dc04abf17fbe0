/*
 * Assembles a self-contained ReadRecord; the store overload unpacks its fields and forwards to the
 * other, which adds this machine's host name.
 */
#include "KeptRead.h"

#include "data/QV.h"

#include <QSysInfo>

namespace history {

ReadRecord keptRead(const ReadOrigin& origin, const TQV& store) {
    return keptRead(origin, store.Settings, store.SettingsRead, store.Archive);
}

ReadRecord keptRead(const ReadOrigin& origin, const TSettingsBlock& settings, bool settingsRead,
                    TArchive archive) {
    ReadRecord read;
    static_cast<ReadOrigin&>(read) = origin;
    read.host = QSysInfo::machineHostName();
    read.settings = settings;
    read.settingsRead = settingsRead;
    // The by-value parameter is this function's own, so moving it spares a second copy of the
    // lists.
    read.archive = std::move(archive);
    return read;
}

} // namespace history
