#include "PortProblem.h"

#include "Text.h"

#include "serial/SerialDevices.h"

namespace cli {

QString portOpenProblem(const QString& devicePath, const QString& openError) {
    // The driver's reason already names the device.
    const QString text =
        Text::tr("cannot open the port ") + (openError.isEmpty() ? devicePath : openError);
    const devices::DeviceCheck check = devices::checkDevice(devicePath);
    switch (check.state) {
    case devices::DeviceState::NotFound:
        return text + Text::tr(" (there is no such device)");
    case devices::DeviceState::NoPermission:
        if (!check.groupMayUse)
            return text + Text::tr("\nOnly its owner \"%1\" may use the device; joining its "
                                   "group \"%2\" would not help. Run the tool as %1, or "
                                   "give the device a group with a udev rule, for instance "
                                   "in /etc/udev/rules.d/99-zidave.rules:\n  %3")
                              .arg(check.owner, check.group, devices::udevRuleFor(devicePath));
        return text + Text::tr("\nThe device belongs to the group \"%1\". To use it, add "
                               "yourself to that group and log in again:\n"
                               "  sudo usermod -aG %1 $USER")
                          .arg(check.group);
    case devices::DeviceState::InUse:
        return text + Text::tr(" (another program is using it)");
    case devices::DeviceState::NotSerial:
        return text + Text::tr(" (it is not a serial device)");
    case devices::DeviceState::Ready:
    case devices::DeviceState::Unusable:
    case devices::DeviceState::Network:
        break;
    }
    return text;
}

} // namespace cli
