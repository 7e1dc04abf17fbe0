/*
 * Copies settings out of the driver into a plain Settings value and back, so that the text of a
 * Config.ini is parsed and produced without a driver at hand.
 */
#include "DriverBinding.h"

#include "serial/ComDriver.h"

namespace config {

Settings settingsOf(const TComDriver& driver) {
    Settings settings;
    settings.portNumber = driver.PortNumber;
    settings.baudIndex = driver.GetBaudIndex();
    settings.stopBits = driver.PortConfig.dcb.StopBits;
    settings.parity = driver.PortConfig.dcb.Parity;
    settings.lineControl = driver.LineControl;
    settings.waitTime = driver.WaitTime;
    settings.mappings = driver.PortMappings();
    return settings;
}

// The first loop walks a copy of the mappings, because ClearPortMapping changes those the driver
// holds.
void applyTo(const Settings& settings, TComDriver& driver) {
    // Before SetPortNumber, which reopens an open port on the new number's device.
    for (const auto& [port, path] : std::map(driver.PortMappings()))
        if (!settings.mappings.contains(port))
            driver.ClearPortMapping(port);
    for (const auto& [port, path] : settings.mappings)
        driver.SetPortMapping(port, path);
    driver.SetPortNumber(settings.portNumber);
    driver.SetBaudIndex(settings.baudIndex);
    // Writing the dcb field only stores the value; with the port open, SetCommState has to follow.
    driver.PortConfig.dcb.StopBits = settings.stopBits;
    if (driver.Handle)
        driver.SetCommState();
    driver.PortConfig.dcb.Parity = settings.parity;
    if (driver.Handle)
        driver.SetCommState();
    driver.LineControl = settings.lineControl;
    driver.WaitTime = settings.waitTime;
}

void apply(const QByteArray& content, TComDriver& driver) {
    // A mapping the driver holds but parse does not return is cleared.
    applyTo(parse(content), driver);
}

QByteArray image(const TComDriver& driver) {
    return image(settingsOf(driver));
}

} // namespace config
