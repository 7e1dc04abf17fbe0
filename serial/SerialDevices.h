#pragma once
// The serial devices of this machine as the operator meets them: which are present, and
// whether a given device path can be used, with a plain reason when it cannot.

#include <QString>
#include <QStringList>

namespace devices {

// Network: a port behind a converter (tcp:// or rfc2217://), in detail as written; it is
// never connected to for the check.
enum class DeviceState { Ready, NotFound, NoPermission, InUse, NotSerial, Unusable, Network };

struct DeviceCheck {
    DeviceState state = DeviceState::NotFound;
    QString group;  // NoPermission: the group that owns the device
    QString detail; // Unusable: the system's reason; Network: the port as written
    // NoPermission: whether joining the group would let this user in (the group may read and
    // write the device, and it is not root's); if not, the owner is the one who may.
    bool groupMayUse = false;
    QString owner{};
    // InUse: the process that holds the device, "minicom (pid 4242)", when it can be told.
    QString holder{};
    // A pseudo-terminal: no udev rule reaches it.
    bool pseudoTerminal = false;
};

// Where the system tells about its devices, processes and port locks; tests put their own.
struct SystemPlaces {
    QString charDevices = QStringLiteral("/sys/dev/char");
    QString processes = QStringLiteral("/proc");
    QString locks = QStringLiteral("/var/lock");
};

// Tells the state from the file system alone and never opens the device: opening a port
// raises DTR and RTS, which keys an RS-485 transmitter and resets some devices. In use means
// that another process holds it open or a live lock file names it; the far side of a pseudo-
// terminal holds its own end open, so there only the lock files count.
DeviceCheck checkDevice(const QString& path, const SystemPlaces& places = {});

// NoPermission without a group that would help: a udev rule that gives the device one, for
// what udev can match: the kernel name the path leads to, or for a name under
// /dev/serial/by-id the adapter's serial (ENV{ID_SERIAL}), which stays when the kernel name
// changes.
QString udevRuleFor(const QString& path);
// One line for the operator, in the program's language.
QString deviceStatusText(const DeviceCheck& check);

// Where the system lists its serial ports; tests put their own.
struct PortPlaces {
    QString terminals = QStringLiteral("/sys/class/tty"); // the kernel's terminals
    QString deviceFiles = QStringLiteral("/dev");
    QString stableNames = QStringLiteral("/dev/serial/by-id");
};

// The serial ports the kernel lists whose device file is there, then the stable names, without
// repeats.
QStringList presentSerialDevices(const PortPlaces& places = {});

} // namespace devices
