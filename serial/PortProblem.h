#pragma once
// Why a port could not be opened and what fixes it, in one line that the window and the tool
// both show.

#include "SerialDevices.h"

#include <QString>

class TComDriver;

namespace devices {

// "COM1 (/dev/serial/by-id/usb-… → /dev/ttyUSB0): the system's reason; the fix": the port,
// the device it resolved to (and the device a link leads to), the system's reason from
// openError ("DEVICE: reason", as the driver words it), and what the state of the device
// calls for: that it does not exist, the group to join or the udev rule that gives it one
// (none for a pseudo-terminal), or the process that holds it.
QString portOpenProblem(const QString& portName, const QString& devicePath,
                        const QString& openError, const SystemPlaces& places = {});
// The same of the driver's last transaction: its "COM"n, device and reason.
QString portOpenProblem(const TComDriver& driver);

} // namespace devices
