// zidave-cli read: devices into archive files.
#include "AddressList.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "DeviceRead.h"
#include "ExitCode.h"
#include "HistoryOptions.h"
#include "Output.h"
#include "OutputName.h"
#include "PortProblem.h"
#include "PortSetup.h"
#include "ProgressDisplay.h"
#include "ReadFailure.h"
#include "Text.h"

#include "data/DateTime.h"
#include "data/RequestKindNames.h"

#include "history/KeptRead.h"

namespace cli {

namespace {

const QString command = QStringLiteral("read");

// What the command line asked for, already checked. out may be empty or history unset, but not
// both, as parseReadOptions refuses a read that would be kept nowhere.
struct ReadOptions {
    PortOptions port;
    std::vector<uint8_t> addresses{1};
    // Unset means the whole device.
    std::optional<uint8_t> kind;
    QString out;
    std::optional<HistoryTarget> history; // with --device
};

// Checks the options in a fixed order and returns at the first problem, leaving its reason in
// error.
std::optional<ReadOptions> parseReadOptions(const ParsedArguments& arguments, QString& error) {
    ReadOptions options;
    const auto port = parsePortOptions(arguments, error);
    if (!port)
        return std::nullopt;
    options.port = *port;
    if (const auto list = arguments.value(QStringLiteral("--address"))) {
        const auto addresses = parseAddressList(*list, error);
        if (!addresses)
            return std::nullopt;
        options.addresses = *addresses;
    }
    if (const auto kind = arguments.value(QStringLiteral("--kind")); kind && *kind != u"all") {
        // "all" is the whole device.
        options.kind = requestKindNamed(*kind);
        // An unset kind stands for the whole device, so an unknown name must be stopped here, or a
        // typing error would read everything.
        if (!options.kind) {
            error = Text::tr("--kind %1: expected all, dips, excursions, excursion-values, "
                             "daily or settings")
                        .arg(*kind);
            return std::nullopt;
        }
    }
    const auto target = parseHistoryTarget(arguments, error);
    if (!target)
        return std::nullopt;
    // history is set only when a device name was given. --db alone is refused instead of being
    // ignored, since nothing would be kept in that database.
    if (!target->device.isEmpty())
        options.history = *target;
    else if (arguments.value(QStringLiteral("--db"))) {
        error = Text::tr("--db needs --device NAME: the name the monitor is kept under");
        return std::nullopt;
    }
    const auto out = arguments.value(QStringLiteral("--out"));
    // An empty --out counts as missing, because readDevice takes an empty name as "no file".
    if ((!out || out->isEmpty()) && !options.history) {
        error = Text::tr("--out FILE.qv or --device NAME is required");
        return std::nullopt;
    }
    options.out = out.value_or(QString());
    if (!arguments.operands.isEmpty()) {
        error = Text::tr("unexpected argument %1").arg(arguments.operands.first());
        return std::nullopt;
    }
    return options;
}

// "{addr}" in the name is the address; with several devices and none, "-ADDR" is appended.
QString historyDeviceName(const QString& name, uint8_t address, bool severalDevices) {
    // With address 3, "ward-{addr}" gives "ward-3"; plain "ward" gives "ward-3" among several
    // devices and stays "ward" for a single one.
    const QString text = QString::number(address);
    if (name.contains(QStringLiteral("{addr}")))
        return QString(name).replace(QStringLiteral("{addr}"), text);
    // Without the suffix several devices would be kept under one name.
    return severalDevices ? name + u'-' + text : name;
}

// Reads options.history without a test, so the caller must make sure that it is set.
history::ReadRecord historyRecord(const TQV& store, const ReadOptions& options, uint8_t address,
                                  const QString& port) {
    // The end of the read: every event it holds happened before.
    const history::ReadOrigin origin{
        historyDeviceName(options.history->device, address, options.addresses.size() > 1), address,
        toTDateTime(QDateTime::currentDateTime()), port};
    return history::keptRead(origin, store);
}

// One device: read, then save and keep. Returns its exit status.
int readDevice(TQV& store, const ReadOptions& options, uint8_t address, InterruptWatch& interrupt) {
    const QString port = portLabel(*store.Com, options.port);
    const QString device = Text::tr("device %1 on %2").arg(address).arg(port);
    // One store serves all the addresses in turn; without this, data of the device before could
    // end up in this one's file.
    store.Clear();
    ProgressDisplay progress(device);
    // interrupt serves as the cancel test, so an interrupt ends the read under way and comes back
    // as a result other than ResultOk.
    const uint8_t result = runDeviceRead(store, address, options.kind, interrupt,
                                         [&progress](int percent) { progress.show(percent); });
    progress.finish();
    // A read that fails part way is neither saved nor kept, and the driver's result code becomes
    // the exit status.
    if (result != TComDriver::ResultOk) {
        printMessage(device + QStringLiteral(": ") + failureText(result, *store.Com, port));
        return result;
    }
    int status = ExitSuccess;
    if (!options.out.isEmpty()) {
        const QString name = deviceOutputName(options.out, address, options.addresses.size() > 1);
        if (QString reason; store.SaveToFile(name, reason)) {
            printMessage(device + Text::tr(": read into ") + name);
        } else {
            printMessage(device + Text::tr(": read, but cannot write %1: %2").arg(name, reason));
            status = ExitCannotCreate;
        }
    }
    // Tried even when the file could not be written, so that a finished read still has a place to
    // go.
    if (options.history) {
        const int kept =
            keepInHistory(*options.history, historyRecord(store, options, address, port), device,
                          interrupt.flag());
        // The first failure counts: after a failed save the status stays ExitCannotCreate,
        // whatever the history answers.
        if (status == ExitSuccess)
            status = kept;
    }
    return status;
}

} // namespace

// Goes from the cheap checks to the slow work: options, output names, port settings, then the
// devices one by one. A problem in the first three ends the command before any device is read.
int readCommand(const QStringList& arguments) {
    std::vector<OptionSpec> specs = portOptionSpecs();
    specs.insert(
        specs.end(),
        {{QStringLiteral("--address")}, {QStringLiteral("--kind")}, {QStringLiteral("--out")}});
    const std::vector<OptionSpec> historySpecs = historyOptionSpecs();
    specs.insert(specs.end(), historySpecs.begin(), historySpecs.end());
    // Returned in place of a read when parseCommandOptions gives no options.
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parseReadOptions, earlyExit);
    if (!options)
        return earlyExit;

    // A file that cannot be written is found out now, not after minutes of reading.
    for (const uint8_t address : options->addresses) {
        if (options->out.isEmpty())
            break; // kept in the history only
        QString error;
        // The name is built with the same arguments as in readDevice, so the file checked is the
        // file written later.
        if (!checkOutput(deviceOutputName(options->out, address, options->addresses.size() > 1),
                         error)) {
            printMessage(error);
            return ExitCannotCreate;
        }
    }

    TQV store;
    // The settings go into the store's own driver, which all the reads below share.
    if (const int status = setUpPort(*store.Com, options->port); status != ExitSuccess)
        return status;
    InterruptWatch interrupt;
    int status = ExitSuccess;
    // A device that fails does not keep the next ones from being read. If the second of three
    // fails, the third is still read and the command returns the second's status.
    for (const uint8_t address : options->addresses) {
        const int deviceStatus = readDevice(store, *options, address, interrupt);
        if (status == ExitSuccess)
            status = deviceStatus;
        // After an interrupt the remaining addresses are skipped, and ExitAborted replaces any
        // status gathered so far.
        if (interrupt.interrupted())
            return ExitAborted;
    }
    return status;
}

} // namespace cli
