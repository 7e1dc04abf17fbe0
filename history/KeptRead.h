#pragma once
// A read as the history keeps it, made in one place for the window and the tool: who read it,
// where and when, and of the data only what came from the device. The settings of a store that
// did not read them (one archive read into an empty store) are kept as not read, so the
// history scales the values by the device's last known settings instead.

#include "ReadWriter.h"

class TQV;

namespace history {

ReadRecord keptRead(const ReadOrigin& origin, const TQV& store);
ReadRecord keptRead(const ReadOrigin& origin, const TSettingsBlock& settings, bool settingsRead,
                    TArchive archive);

} // namespace history
