#include "SerialDevices.h"

#include "NetworkPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace devices {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString groupName(gid_t gid) {
    if (const group* entry = ::getgrgid(gid))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}

// Unix 98 pseudo-terminal slaves, /dev/pts/N.
bool isPseudoTerminal(dev_t device) {
    return major(device) >= 136 && major(device) <= 143;
}

enum class Kind { Serial, NotSerial, NoHardware };

// A character device's class from sysfs: a terminal, something else, or an 8250 port whose
// UART is not there (type 0), which every PC lists as ttyS0 to ttyS31. A device that sysfs does
// not know is taken as a terminal.
Kind kindOf(dev_t device, const SystemPlaces& places) {
    const QFileInfo entry(
        QStringLiteral("%1/%2:%3").arg(places.charDevices).arg(major(device)).arg(minor(device)));
    if (!entry.exists())
        return Kind::Serial;
    const QString target = entry.canonicalFilePath();
    if (!target.contains(QStringLiteral("/tty/")))
        return Kind::NotSerial;
    QFile type(target + QStringLiteral("/type"));
    if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
        return Kind::NoHardware;
    return Kind::Serial;
}

QString processName(qint64 pid, const SystemPlaces& places) {
    QFile comm(QStringLiteral("%1/%2/comm").arg(places.processes).arg(pid));
    if (comm.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 (pid %2)")
            .arg(QString::fromLocal8Bit(comm.readAll().trimmed()))
            .arg(pid);
    return QStringLiteral("pid %1").arg(pid);
}

bool isOtherLiveProcess(qint64 pid) {
    if (pid <= 0 || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A lock file in the UUCP way, LCK..ttyUSB0, whose first line is the pid of its owner; the
// pid of another live process, or 0.
qint64 lockingProcess(const QString& devicePath, const SystemPlaces& places) {
    const QString name = QFileInfo(devicePath).canonicalFilePath().section(u'/', -1);
    QFile lock(QStringLiteral("%1/LCK..%2").arg(places.locks, name));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = lock.readLine(32).trimmed().toLongLong(&ok);
    return ok && isOtherLiveProcess(pid) ? pid : 0;
}

// As fuser does: another process with a descriptor that leads to the same device; its pid,
// or 0.
qint64 holdingProcess(dev_t device, const SystemPlaces& places) {
    const QDir processes(places.processes);
    for (const QString& pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 number = pid.toLongLong(&ok);
        if (number == ::getpid() || !ok)
            continue;
        const QDir descriptors(processes.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat info {};
            if (::stat(QFile::encodeName(descriptors.filePath(fd)).constData(), &info) == 0 &&
                S_ISCHR(info.st_mode) && info.st_rdev == device)
                return number;
        }
    }
    return 0;
}

QString userName(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

DeviceCheck noPermission(const struct stat& info) {
    DeviceCheck check{DeviceState::NoPermission, groupName(info.st_gid), {}};
    const mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    check.groupMayUse = info.st_gid != 0 && (info.st_mode & groupReadWrite) == groupReadWrite;
    check.owner = userName(info.st_uid);
    check.pseudoTerminal = isPseudoTerminal(info.st_rdev);
    return check;
}

// Ports that no device stands behind but which are serial lines all the same: Bluetooth,
// null-modem pairs, a USB gadget's.
bool isPortWithoutDevice(const QString& name) {
    return name.startsWith(QLatin1String("rfcomm")) || name.startsWith(QLatin1String("tnt")) ||
           name.startsWith(QLatin1String("ttyGS"));
}

// The serial ports among the kernel's terminals: a terminal with a device behind it (consoles
// and pseudo-terminals have none), but for a UART port of the kind the kernel makes whether or
// not the chip is there, which tells its chip type as 0 when it found none.
QStringList serialPortNames(const QString& ttyClassFolder) {
    QStringList names;
    const QDir terminals(ttyClassFolder);
    for (const QString& name :
         terminals.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QDir terminal(terminals.filePath(name));
        if (!terminal.exists(QStringLiteral("device"))) {
            if (isPortWithoutDevice(name))
                names.append(name);
            continue;
        }
        QFile chipType(terminal.filePath(QStringLiteral("type")));
        if (chipType.open(QIODevice::ReadOnly) && chipType.readAll().trimmed() == "0")
            continue;
        names.append(name);
    }
    return names;
}

} // namespace

DeviceCheck checkDevice(const QString& path, const SystemPlaces& places) {
    if (path.isEmpty())
        return {DeviceState::NotFound, {}, {}};
    if (looksLikeNetworkPort(path)) {
        QString error;
        if (const auto port = parseNetworkPort(path, error))
            return {DeviceState::Network, {}, port->text()};
        return {DeviceState::Unusable, {}, error};
    }
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {DeviceState::NotFound, {}, {}};
        return {DeviceState::Unusable, {}, systemReason(error)};
    }
    if (!S_ISCHR(info.st_mode))
        return {DeviceState::NotSerial, {}, {}};
    switch (kindOf(info.st_rdev, places)) {
    case Kind::NotSerial:
        return {DeviceState::NotSerial, {}, {}};
    case Kind::NoHardware:
        return {DeviceState::NotFound, {}, {}};
    case Kind::Serial:
        break;
    }
    // The effective user is the one that opens the port.
    if (::faccessat(AT_FDCWD, nativePath.constData(), R_OK | W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EACCES)
            return noPermission(info);
        return {DeviceState::Unusable, {}, systemReason(error)};
    }
    qint64 holder = lockingProcess(path, places);
    if (holder == 0 && !isPseudoTerminal(info.st_rdev))
        holder = holdingProcess(info.st_rdev, places);
    if (holder != 0) {
        DeviceCheck check{DeviceState::InUse, {}, {}};
        check.holder = processName(holder, places);
        return check;
    }
    return {DeviceState::Ready, {}, {}};
}

QString deviceStatusText(const DeviceCheck& check) {
    switch (check.state) {
    case DeviceState::Ready:
        return QStringLiteral("Устройство готово к работе");
    case DeviceState::NotFound:
        return QStringLiteral("Устройство не найдено");
    case DeviceState::NoPermission:
        if (check.pseudoTerminal)
            return QStringLiteral("Нет прав на устройство (доступ есть только у %1)")
                .arg(check.owner);
        if (!check.groupMayUse)
            return QStringLiteral("Нет прав на устройство (доступ есть только у %1). Дайте ему "
                                  "группу правилом udev: GROUP=\"dialout\", MODE=\"0660\"")
                .arg(check.owner);
        return QStringLiteral("Нет прав на устройство. Добавьте пользователя в группу %1: "
                              "sudo usermod -aG %1 $USER, затем войдите в систему заново")
            .arg(check.group);
    case DeviceState::InUse:
        return QStringLiteral("Устройство занято другой программой");
    case DeviceState::NotSerial:
        return QStringLiteral("Это не последовательный порт");
    case DeviceState::Network:
        return QStringLiteral("Сетевой порт %1: связь проверяется при чтении").arg(check.detail);
    case DeviceState::Unusable:
        break;
    }
    return QStringLiteral("Устройство недоступно: %1").arg(check.detail);
}

QString udevRuleFor(const QString& path) {
    const QString rights = QStringLiteral(", GROUP=\"dialout\", MODE=\"0660\"");
    // udev names these links usb-ID_SERIAL-ifNN[-portN] (or another bus before the serial).
    static const QRegularExpression byId(
        QStringLiteral("^/dev/serial/by-id/[a-z0-9]+-(.+)-if[0-9]+(-port[0-9]+)?$"));
    if (const QRegularExpressionMatch match = byId.match(path); match.hasMatch())
        return QStringLiteral("SUBSYSTEM==\"tty\", ENV{ID_SERIAL}==\"%1\"").arg(match.captured(1)) +
               rights;
    // A link is not a name udev matches: the kernel name behind it is.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString name = QFileInfo(target.isEmpty() ? path : target).fileName();
    return QStringLiteral("SUBSYSTEM==\"tty\", KERNEL==\"%1\"").arg(name) + rights;
}

QStringList presentSerialDevices(const PortPlaces& places) {
    QStringList paths;
    const QDir deviceFiles(places.deviceFiles);
    // A container may see the host's ports without their device files.
    for (const QString& name : serialPortNames(places.terminals)) {
        if (deviceFiles.exists(name))
            paths.append(deviceFiles.filePath(name));
    }
    paths.sort();
    const QDir byId(places.stableNames);
    // The names are links to device files, which a plain file filter would pass over.
    const QStringList names =
        byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        paths.append(byId.absoluteFilePath(name));
    paths.removeDuplicates();
    return paths;
}

} // namespace devices
