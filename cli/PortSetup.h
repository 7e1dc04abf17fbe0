#pragma once
// The driver's port settings for a command: Config.ini first (the one named by --config, or
// the program's own by the window's location rule), then the command-line options over it.

#include "PortOptions.h"

#include "serial/ComDriver.h"

#include <QString>

namespace cli {

// False, after printing the reason, when the configuration file cannot be read (or, named by
// --config, does not exist).
bool setUpPort(TComDriver& driver, const PortOptions& options);

// How messages name the port: "COM2 (/dev/ttyS1)", or the device path given.
QString portLabel(const TComDriver& driver, const PortOptions& options);

} // namespace cli
