#include "SerialDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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
    return check;
}

} // namespace

DeviceCheck checkDevice(const QString& path) {
    if (path.isEmpty())
        return {DeviceState::NotFound, {}, {}};
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info {};
    if (::stat(nativePath.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {DeviceState::NotFound, {}, {}};
        return {DeviceState::Unusable, {}, systemReason(error)};
    }
    // The effective user is the one that opens the port.
    if (::faccessat(AT_FDCWD, nativePath.constData(), R_OK | W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EACCES)
            return noPermission(info);
        return {DeviceState::Unusable, {}, systemReason(error)};
    }
    QSerialPort port;
    port.setPortName(path);
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        return {DeviceState::Ready, {}, {}};
    }
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return {DeviceState::NotFound, {}, {}};
    case QSerialPort::PermissionError:
        // The rights are there, so it is the lock or the exclusive mode of another program.
        return {DeviceState::InUse, {}, {}};
    default:
        return {DeviceState::Unusable, {}, port.errorString()};
    }
}

QString deviceStatusText(const DeviceCheck& check) {
    switch (check.state) {
    case DeviceState::Ready:
        return QStringLiteral("Устройство готово к работе");
    case DeviceState::NotFound:
        return QStringLiteral("Устройство не найдено");
    case DeviceState::NoPermission:
        if (!check.groupMayUse)
            return QStringLiteral("Нет прав на устройство: им может пользоваться только %1. "
                                  "Запустите программу от имени %1 или дайте устройству группу "
                                  "правилом udev (GROUP=\"dialout\", MODE=\"0660\")")
                .arg(check.owner);
        return QStringLiteral("Нет прав на устройство. Добавьте пользователя в группу %1: "
                              "sudo usermod -aG %1 $USER, затем войдите в систему заново")
            .arg(check.group);
    case DeviceState::InUse:
        return QStringLiteral("Устройство занято другой программой");
    case DeviceState::Unusable:
        break;
    }
    return QStringLiteral("Устройство недоступно: %1").arg(check.detail);
}

QString udevRuleFor(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return QStringLiteral("KERNEL==\"%1\", GROUP=\"dialout\", MODE=\"0660\"").arg(name);
}

QStringList presentSerialDevices(const QString& byIdFolder) {
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        paths.append(port.systemLocation());
    paths.sort();
    const QDir byId(byIdFolder);
    // The names are links to device files, which a plain file filter would pass over.
    const QStringList names =
        byId.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        paths.append(byId.absoluteFilePath(name));
    paths.removeDuplicates();
    return paths;
}

} // namespace devices
