#include "PortSetup.h"

#include "Output.h"

#include "serial/ConfigFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace cli {

namespace {

QByteArray environmentName(uint8_t portNumber) {
    return "ZIDAVE_COM" + QByteArray::number(portNumber + 1);
}

void applyOptions(TComDriver& driver, const PortOptions& options) {
    if (options.portNumber)
        driver.SetPortNumber(*options.portNumber);
    if (options.devicePath) {
        // A device named on the command line wins over the environment's mapping too.
        qunsetenv(environmentName(driver.PortNumber).constData());
        driver.SetPortMapping(driver.PortNumber, *options.devicePath);
    }
    if (options.baud) {
        const auto& table = TComDriver::BaudTable;
        const auto found = std::find(table.begin(), table.end(), *options.baud);
        if (found != table.end())
            driver.SetBaudIndex(static_cast<uint8_t>(found - table.begin()));
        else
            driver.PortConfig.dcb.BaudRate = *options.baud; // the port takes any rate
    }
    if (options.parity)
        driver.PortConfig.dcb.Parity = *options.parity;
    if (options.stopBits)
        driver.PortConfig.dcb.StopBits = *options.stopBits;
    if (options.lineControl)
        driver.LineControl = *options.lineControl;
    if (options.waitMs)
        driver.WaitTime = *options.waitMs;
}

} // namespace

bool setUpPort(TComDriver& driver, const PortOptions& options) {
    const QString path = options.configFile
                             ? *options.configFile
                             : config::configFilePath(QCoreApplication::applicationDirPath());
    QString reason;
    switch (config::load(path, driver, reason)) {
    case config::LoadOutcome::Loaded:
        break;
    case config::LoadOutcome::NoFile:
        if (options.configFile) {
            printMessage(QStringLiteral("configuration file %1 does not exist").arg(path));
            return false;
        }
        break;
    case config::LoadOutcome::Unreadable:
        printMessage(QStringLiteral("cannot read configuration file %1: %2").arg(path, reason));
        return false;
    }
    applyOptions(driver, options);
    return true;
}

QString portLabel(const TComDriver& driver, const PortOptions& options) {
    if (options.devicePath)
        return *options.devicePath;
    return QStringLiteral("COM%1 (%2)").arg(driver.PortNumber + 1).arg(driver.DevicePath());
}

} // namespace cli
