#pragma once
// The driver's port settings for a command: Config.ini first (the one named by --config, or
// the program's own by the window's location rule), then the command-line options over it.

#include "PortOptions.h"

#include "serial/ComDriver.h"

#include <QString>

namespace cli {

// The exit status, after printing the reason: 66 when the configuration file cannot be read
// (or, named by --config, does not exist), 64 when it leaves a reply timeout of 0 ms that no
// option overrides.
int setUpPort(TComDriver& driver, const PortOptions& options);

// How messages name the port: "COM2 (/dev/ttyS1)", or the device path given.
QString portLabel(const TComDriver& driver, const PortOptions& options);

} // namespace cli
