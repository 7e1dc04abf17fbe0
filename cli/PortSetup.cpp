/*
 * Prepares a driver's port settings before a command uses the port. setUpPort loads the
 * configuration file into the driver and applyOptions lays the given options over it, an order
 * that lets the command line win. The reply timeout is checked last, once both sources are in.
 * portLabel reads the finished driver, so it comes after setUpPort.
 */
#include "PortSetup.h"

#include "ExitCode.h"
#include "Output.h"
#include "Text.h"

#include "config/ConfigFile.h"
#include "config/ConfigLocation.h"
#include "config/DriverBinding.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cli {

namespace {

// The options over the values of Config.ini (or the driver's defaults without one).
void applyOptions(TComDriver& driver, const PortOptions& options) {
    // Starting from the driver's present values keeps whatever no option names.
    config::Settings settings = config::settingsOf(driver);
    // The number is settled before the path, as the environment name and the mapping below both go
    // by it.
    if (options.portNumber)
        settings.portNumber = *options.portNumber;
    if (options.devicePath) {
        // A device named on the command line wins over the environment's mapping too.
        qunsetenv(TComDriver::PortEnvironmentName(settings.portNumber).constData());
        settings.mappings[settings.portNumber] = *options.devicePath;
    }
    // Settings hold the rate as an index. A rate without one stays out of them and is written to
    // the driver at the end.
    const std::optional<uint8_t> baudIndex =
        options.baud ? TComDriver::BaudIndexOf(*options.baud) : std::nullopt;
    if (baudIndex)
        settings.baudIndex = *baudIndex;
    if (options.parity)
        settings.parity = *options.parity;
    if (options.stopBits)
        settings.stopBits = *options.stopBits;
    if (options.lineControl)
        settings.lineControl = *options.lineControl;
    if (options.waitMs)
        settings.waitTime = *options.waitMs;
    // This comes before the direct write of BaudRate, so that the rate from the old index does not
    // replace the one asked for.
    config::applyTo(settings, driver);
    if (options.baud && !baudIndex)
        driver.PortConfig.dcb.BaudRate = *options.baud; // the port takes any rate
}

} // namespace

int setUpPort(TComDriver& driver, const PortOptions& options) {
    const QString path = options.configFile
                             ? *options.configFile
                             : config::configFilePath(QCoreApplication::applicationDirPath());
    QString reason;
    switch (config::load(path, driver, reason)) {
    case config::LoadOutcome::Loaded:
        break;
    case config::LoadOutcome::NoFile:
        // Without --config a missing file is no error, and the driver keeps its defaults.
        if (options.configFile) {
            printMessage(Text::tr("configuration file %1 does not exist").arg(path));
            return ExitNoInput;
        }
        break;
    case config::LoadOutcome::Unreadable:
        printMessage(Text::tr("cannot read configuration file %1: %2").arg(path, reason));
        return ExitNoInput;
    }
    applyOptions(driver, options);
    // Every read would fail after its request: say so before the first one.
    if (driver.WaitTime == 0) {
        printMessage(Text::tr("configuration file %1 gives WaitTime 0, a reply timeout "
                              "that no reply can meet: set WaitTime to 1..65535 there, or "
                              "give --wait-ms")
                         .arg(path));
        return ExitUsage;
    }
    return ExitSuccess;
}

QString portLabel(const TComDriver& driver, const PortOptions& options) {
    if (options.devicePath)
        return *options.devicePath;
    // PortNumber counts from 0, so 1 is shown as COM2.
    return QStringLiteral("COM%1 (%2)").arg(driver.PortNumber + 1).arg(driver.DevicePath());
}

} // namespace cli
