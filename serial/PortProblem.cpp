/*
 * Builds the message for a port that failed to open: its name and device, then the reason of the
 * failed open, then advice. The advice comes from a separate check of the device and not from the
 * reason's wording, so either can be absent. The overload for a driver only collects the name,
 * path and error for the other one.
 */
#include "PortProblem.h"

#include "ComDriver.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace devices {

namespace {

// The tool's catalogue holds these texts; the window loads it too.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(devices)
};

// "/dev/ttyUSB0", or "/dev/serial/by-id/… → /dev/ttyUSB0" for a link.
QString deviceText(const QString& devicePath) {
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing device is shown as
    // given.
    if (target.isEmpty() || target == devicePath)
        return devicePath;
    return devicePath + QStringLiteral(" → ") + target;
}

QString fixOf(const DeviceCheck& check, const QString& devicePath) {
    switch (check.state) {
    case DeviceState::NotFound:
        return Text::tr("there is no such device");
    case DeviceState::NoPermission:
        // Group membership is tested first, so running as the owner is advised only where joining
        // the group would not help.
        if (check.groupMayUse)
            return Text::tr("the device belongs to the group \"%1\": add yourself to it with sudo "
                            "usermod -aG %1 $USER and log in again")
                .arg(check.group);
        if (check.pseudoTerminal)
            return Text::tr(
                       "only its owner \"%1\" may use this pseudo-terminal: run the program as %1")
                .arg(check.owner);
        // One arg call fills all three places, so a percent sequence inside the rule text is not
        // taken for a placeholder.
        return Text::tr("only its owner \"%1\" may use the device, and joining its group \"%2\" "
                        "would not help: run the program as %1, or give the device a group with a "
                        "udev rule in /etc/udev/rules.d/99-zidave.rules: %3")
            .arg(check.owner, check.group, udevRuleFor(devicePath));
    case DeviceState::InUse:
        return check.holder.isEmpty() ? Text::tr("another program is using it")
                                      : Text::tr("%1 is using it").arg(check.holder);
    case DeviceState::NotSerial:
        return Text::tr("it is not a serial device");
    // These states have no advice; the empty text makes the caller end the message after the
    // reason.
    case DeviceState::Ready:
    case DeviceState::Unusable:
    case DeviceState::Network:
        break;
    }
    return {};
}

} // namespace

QString portOpenProblem(const QString& portName, const QString& devicePath,
                        const QString& openError, const SystemPlaces& places) {
    QString text = QStringLiteral("%1 (%2)").arg(portName, deviceText(devicePath));
    // The driver's reason begins with the device, which is named already.
    const QString prefix = devicePath + QStringLiteral(": ");
    const QString reason = openError.startsWith(prefix) ? openError.mid(prefix.size()) : openError;
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    // With both parts the text reads "COM1 (/dev/ttyUSB0): reason; advice"; without a reason the
    // advice follows the colon directly.
    const QString fix = fixOf(checkDevice(devicePath, places), devicePath);
    if (!fix.isEmpty())
        text += (reason.isEmpty() ? QStringLiteral(": ") : QStringLiteral("; ")) + fix;
    return text;
}

QString portOpenProblem(const TComDriver& driver) {
    // PortNumber counts from 0, so 0 is shown as COM1.
    return portOpenProblem(QStringLiteral("COM%1").arg(driver.PortNumber + 1), driver.DevicePath(),
                           driver.OpenError);
}

} // namespace devices
