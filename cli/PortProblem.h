#pragma once
// Why a port could not be opened, in words an operator can act on.

#include <QString>

namespace cli {

// openError is the driver's reason ("DEVICE: system's reason"). Added: that the device does
// not exist or is in use, or, when this user may not open it, the group that owns it and how
// to join that group, or, when joining would not help, its owner and a udev rule.
QString portOpenProblem(const QString& devicePath, const QString& openError);

} // namespace cli
