#pragma once
// Config.ini's values and the driver: read off it, handed to it. The window's port dialog,
// Config.ini and the tool's options all reach the driver through applyTo.

#include "ConfigFormat.h"

class TComDriver;

namespace config {

Settings settingsOf(const TComDriver& driver);
// The driver takes every value, its device mappings replaced by those of settings. The order
// matters when the port is open: each change of the line settings reaches it.
void applyTo(const Settings& settings, TComDriver& driver);

// The text of a Config.ini applied to the driver, and the text for the driver's values.
void apply(const QByteArray& content, TComDriver& driver);
QByteArray image(const TComDriver& driver);

} // namespace config
