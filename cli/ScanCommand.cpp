// zidave-cli scan: which addresses on a port answer a settings request.
#include "CommandOptions.h"
#include "Commands.h"
#include "DeviceRead.h"
#include "ExitCode.h"
#include "Numbers.h"
#include "Output.h"
#include "PortProblem.h"
#include "PortSetup.h"
#include "ProgressDisplay.h"
#include "Text.h"

#include <cstdio>

namespace cli {

namespace {

const QString command = QStringLiteral("scan");

// Both ends belong to the range, and the defaults cover every address that parseScanOptions
// accepts.
struct ScanOptions {
    PortOptions port;
    int from = 1;
    int to = 255;
};

// Checks the port options first, then the bounds, their order and stray operands. The first fault
// found ends the parse with its text in error.
std::optional<ScanOptions> parseScanOptions(const ParsedArguments& arguments, QString& error) {
    ScanOptions options;
    const auto port = parsePortOptions(arguments, error);
    if (!port)
        return std::nullopt;
    options.port = *port;
    // Each option name is paired with a pointer to its field, so one loop body parses both bounds.
    // An option not given leaves the default in its field.
    for (const auto& [name, bound] : {std::pair{QStringLiteral("--from"), &options.from},
                                      std::pair{QStringLiteral("--to"), &options.to}}) {
        const auto text = arguments.value(name);
        if (!text)
            continue;
        const auto address = parseInteger(*text, 1, 255);
        if (!address) {
            error = Text::tr("%1 %2: expected an address 1..255").arg(name, *text);
            return std::nullopt;
        }
        *bound = *address;
    }
    // Compared only after both options are read, because either may keep its default: --from 200
    // alone passes as 200..255. Equal bounds are one address. The check also keeps count in
    // scanCommand at 1 or more, and that count is a divisor there.
    if (options.from > options.to) {
        error = Text::tr("--from %1 is after --to %2").arg(options.from).arg(options.to);
        return std::nullopt;
    }
    if (!arguments.operands.isEmpty()) {
        error = Text::tr("unexpected argument %1").arg(arguments.operands.first());
        return std::nullopt;
    }
    return options;
}

// The flush hands over each line as its device is found, so a program reading through a pipe need
// not wait for the end, and a scan stopped later has already delivered its finds.
void printFound(int address, const TSettingsBlock& settings) {
    std::printf("%d\t%d\t%d\n", address, settings.DeviceAddress, settings.ArchivePeriod);
    std::fflush(stdout);
}

} // namespace

int scanCommand(const QStringList& arguments) {
    std::vector<OptionSpec> specs = portOptionSpecs();
    specs.insert(specs.end(), {{QStringLiteral("--from")}, {QStringLiteral("--to")}});
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parseScanOptions, earlyExit);
    if (!options)
        return earlyExit;

    // Standard output is checked before the port is set up, so a scan whose results could not be
    // written ends without a single request.
    if (QString error; !checkOutput(QStringLiteral("-"), error)) {
        printMessage(error);
        return ExitCannotCreate;
    }

    TQV store;
    if (const int status = setUpPort(*store.Com, options->port); status != ExitSuccess)
        return status;
    const QString port = portLabel(*store.Com, options->port);
    InterruptWatch interrupt;
    ProgressDisplay progress(Text::tr("scanning %1").arg(port));
    // Both ends count: 1..255 gives 255 addresses, and 7..7 gives one.
    const int count = options->to - options->from + 1;
    std::printf("address\tdevice address\tarchive period, s\n");
    int found = 0;
    for (int address = options->from; address <= options->to; ++address) {
        const int done = address - options->from;
        // The cast loses nothing, since the parser keeps addresses within 1..255. The loop counter
        // stays an int so that it can reach 256 and end the loop; a uint8_t would wrap to 0. The
        // progress callback spreads each read over its share of the scan: with 10 addresses, the
        // third one (done = 2) at 50 percent shows (200 + 50) / 10 = 25.
        const uint8_t result =
            runDeviceRead(store, static_cast<uint8_t>(address), rkSettings, interrupt,
                          [&](int percent) { progress.show((done * 100 + percent) / count); });
        // Wrong data has no branch below: an address that is silent or answers badly is passed
        // over and the scan goes on. A port error or an abort ends it.
        if (result == TComDriver::ResultOk) {
            ++found;
            printFound(address, store.Settings);
        } else if (result == TComDriver::ResultPortError) {
            progress.finish();
            printMessage(portOpenProblem(*store.Com));
            return ExitPort;
        } else if (result == TComDriver::ResultAborted) {
            progress.finish();
            printMessage(Text::tr("scan stopped at address %1; %n device(s) found", nullptr, found)
                             .arg(address));
            return ExitAborted;
        }
    }
    progress.show(100);
    progress.finish();
    printMessage(Text::tr("%n device(s) answered on %1", nullptr, found).arg(port));
    // A scan that ran to its end without an answer reports the wrong-data status, so a script can
    // tell it from one that found a device.
    return found > 0 ? ExitSuccess : ExitWrongData;
}

} // namespace cli
