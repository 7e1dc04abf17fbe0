// zidave-cli history: a device's kept records as the grids show them, or the known devices.
#include "ArchiveJson.h"
#include "ArchiveTables.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "ExportDestination.h"
#include "FleetStatusTable.h"
#include "HistoryOptions.h"
#include "InterruptWatch.h"
#include "MomentText.h"
#include "Numbers.h"
#include "Output.h"
#include "PlainTable.h"
#include "TableFormat.h"
#include "Text.h"
#include "TextTable.h"

#include "data/CellText.h"
#include "data/RequestKindNames.h"
#include "fleet/FleetFile.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

const QString command = QStringLiteral("history");

using Format = TableFormat;

// The parsed command line. Three modes share it: the fleet status when fleetFile is set, the
// device list when only devices is set, and the records of history.device otherwise.
struct HistoryOptions {
    HistoryTarget history;
    // Also true with --status, so code that picks the mode has to test fleetFile before this.
    bool devices = false;
    std::optional<QString> fleetFile; // with --status
    history::Range range;
    Format format = Format::Tsv;
};

// Returns nullopt both for an option that is not given and for a day that does not parse. Only
// error tells the two apart, so the caller has to check it.
std::optional<QDate> dayOption(const ParsedArguments& arguments, const QString& name,
                               QString& error) {
    const auto text = arguments.value(name);
    if (!text)
        return std::nullopt;
    const auto day = parseDay(*text);
    if (!day)
        error = Text::tr("%1 %2: expected a day YYYY-MM-DD").arg(name, *text);
    return day;
}

// Narrows range to the lists asked for, both ends included. Without --list and --kind it leaves
// the range as it came, which is how the default range gets through.
bool parseLists(const ParsedArguments& arguments, history::Range& range, QString& error) {
    const auto list = arguments.value(QStringLiteral("--list"));
    const auto kind = arguments.value(QStringLiteral("--kind"));
    if (list && kind) {
        error = Text::tr("give --list or --kind, not both");
        return false;
    }
    if (list) {
        const auto index = parseInteger(*list, 0, ListCount - 1);
        if (!index) {
            error = Text::tr("--list %1: expected 0..15").arg(*list);
            return false;
        }
        // One list is a range whose ends are equal; the csv check in parseHistoryOptions relies on
        // that.
        range.firstList = range.lastList = *index;
    }
    if (kind) {
        // The settings are no list.
        if (const auto named = requestKindNamed(*kind); named && *named != rkSettings) {
            // Lists are numbered kind by kind, with one list per channel. If ChannelCount is 4,
            // the kind with the value 2 covers the lists 8 to 11. This breaks if the order of the
            // request kinds and that of the lists ever differ.
            range.firstList = int(*named) * ChannelCount;
            range.lastList = range.firstList + ChannelCount - 1;
            return true;
        }
        // Reached by an unknown name and by the name of the settings alike.
        error =
            Text::tr("--kind %1: expected dips, excursions, excursion-values or daily").arg(*kind);
        return false;
    }
    return true;
}

// Turns the arguments into options, or returns nullopt with the reason in error. The order
// matters: the mode is settled first, then the options that do not fit it are refused, and the
// format comes last because the csv rule needs both the mode and the list range.
std::optional<HistoryOptions> parseHistoryOptions(const ParsedArguments& arguments,
                                                  QString& error) {
    HistoryOptions options;
    if (!arguments.operands.isEmpty()) {
        error = Text::tr("unexpected argument %1").arg(arguments.operands.first());
        return std::nullopt;
    }
    const auto target = parseHistoryTarget(arguments, error);
    if (!target)
        return std::nullopt;
    options.history = *target;
    options.devices = arguments.hasFlag(QStringLiteral("--devices"));
    const bool status = arguments.hasFlag(QStringLiteral("--status"));
    // Counts the modes chosen, and exactly one must be. None gives 0, and --status together with
    // --device gives 2; both end here.
    if (int(options.devices) + int(status) + int(!options.history.device.isEmpty()) != 1) {
        error = Text::tr("give --device NAME, --devices for the list of devices, or --status "
                         "for the monitors of the fleet file");
        return std::nullopt;
    }
    if (status) {
        // The default fleet file applies only under --status. Elsewhere fleetFile stays unset,
        // which historyCommand takes as "no fleet wanted".
        options.fleetFile =
            arguments.value(QStringLiteral("--fleet")).value_or(fleet::DefaultFleetFile);
        options.devices = true; // takes the options that --devices takes
    } else if (arguments.value(QStringLiteral("--fleet"))) {
        error = Text::tr("--fleet goes with --status");
        return std::nullopt;
    }
    // Refused rather than ignored, since neither table is narrowed by days or lists. The --format
    // option stays open to both modes.
    if (options.devices &&
        (arguments.value(QStringLiteral("--from")) || arguments.value(QStringLiteral("--to")) ||
         arguments.value(QStringLiteral("--list")) || arguments.value(QStringLiteral("--kind")))) {
        error = Text::tr("%1 takes no --from, --to, --list or --kind")
                    .arg(status ? QStringLiteral("--status") : QStringLiteral("--devices"));
        return std::nullopt;
    }
    // A bad day shows only as a text in error, so error has to be empty when control gets here.
    // The second day is parsed only if the first was good, which keeps the first message.
    options.range.from = dayOption(arguments, QStringLiteral("--from"), error);
    if (error.isEmpty())
        options.range.to = dayOption(arguments, QStringLiteral("--to"), error);
    if (!error.isEmpty())
        return std::nullopt;
    // Equal days pass, and so does a range with one end left open.
    if (options.range.from && options.range.to && *options.range.from > *options.range.to) {
        error = Text::tr("--from is after --to");
        return std::nullopt;
    }
    if (!parseLists(arguments, options.range, error))
        return std::nullopt;
    const auto format = parseTableFormat(arguments, error);
    if (!format)
        return std::nullopt;
    options.format = *format;
    // The device list and the fleet status are one table each and pass in any format. For a
    // device, --list 5 gives the ends 5 and 5 and passes, while a range of several lists stops
    // here. The csv case of printDevice takes only the first table and depends on this check.
    if (options.format == Format::Csv && !options.devices &&
        options.range.firstList != options.range.lastList) {
        error = Text::tr("csv is one table: give --list N");
        return std::nullopt;
    }
    return options;
}

// Writes a finished document to standard output in one go, for output that is small enough to
// build first; printDevice streams instead.
int print(const QByteArray& bytes) {
    QString error;
    if (writeOutput(QStringLiteral("-"), bytes, error))
        return ExitSuccess;
    printMessage(error);
    return ExitCannotCreate;
}

// A moment the history does not have becomes an empty cell.
QString timeText(const std::optional<TDateTime>& value, const QLocale& locale) {
    return value ? cell::dateTimeText(*value, locale) : QString();
}

// Prints one row per known device. The whole list is fetched before the first byte goes out, so a
// history that fails leaves standard output empty.
int printDevices(history::HistoryDatabase& database, Format format) {
    std::vector<history::DeviceSummary> devices;
    if (const auto status = history::listDevices(database, devices); !status.ok())
        return reportHistoryFailure(status);
    const QLocale locale = QLocale::system();
    // Json returns before the message about the location is printed. Its times are the plain
    // TDateTime numbers, independent of the locale, where the tables below hold text in the
    // system's locale.
    if (format == Format::Json) {
        QJsonArray array;
        for (const auto& d : devices) {
            // A missing time becomes a json null, so the keys are the same in every object.
            const auto time = [](const std::optional<TDateTime>& v) {
                return v ? QJsonValue(*v) : QJsonValue();
            };
            array.append(QJsonObject{{QStringLiteral("name"), d.name},
                                     {QStringLiteral("address"), d.address},
                                     {QStringLiteral("reads"), d.reads},
                                     {QStringLiteral("firstReadValue"), time(d.firstRead)},
                                     {QStringLiteral("lastReadValue"), time(d.lastRead)},
                                     {QStringLiteral("firstEventValue"), time(d.firstEvent)},
                                     {QStringLiteral("lastEventValue"), time(d.lastEvent)}});
        }
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented));
    }
    // Standard output holds the table alone; which history it came from is a message.
    printMessage(
        Text::tr("the known devices of the history %1").arg(database.location().display()));
    PlainTable table;
    table.header = {Text::tr("device"),     Text::tr("address"),   Text::tr("reads"),
                    Text::tr("first read"), Text::tr("last read"), Text::tr("first event"),
                    Text::tr("last event")};
    for (const auto& d : devices)
        table.rows.push_back({d.name, QString::number(d.address), QString::number(d.reads),
                              timeText(d.firstRead, locale), timeText(d.lastRead, locale),
                              timeText(d.firstEvent, locale), timeText(d.lastEvent, locale)});
    return print(format == Format::Csv ? csvText(table, u';') : tsvText(table));
}

// Loads the records of one device within the range, lays them out as tables and streams them in
// the chosen format. A failure to load is reported before anything is written.
int printDevice(history::HistoryDatabase& database, const HistoryOptions& options) {
    history::DeviceHistory kept;
    if (const auto status =
            history::loadDevice(database, options.history.device, options.range, kept);
        !status.ok())
        return reportHistoryFailure(status);
    // The tables of export, so that the cells are those of the grids.
    archivefile::Content content{kept.settings, std::move(kept.archive)};
    // Both ends count: a range of 4 to 7 gives the lists 4, 5, 6 and 7.
    std::vector<int> lists;
    for (int list = options.range.firstList; list <= options.range.lastList; ++list)
        lists.push_back(list);
    const std::vector<cell::ListTable> tables = archiveTables(content, lists, QLocale::system());
    const QString standardOutput = QStringLiteral("-");
    switch (options.format) {
    case Format::Tsv:
        return streamTo(standardOutput,
                        [&tables](ChunkedOutput& out) { return writeTsv(tables, out); });
    case Format::Csv:
        // Needs at least one table; the csv check in parseHistoryOptions leaves exactly one list
        // in the range.
        return streamTo(standardOutput, [&tables](ChunkedOutput& out) {
            return writeCsv(tables.front(), u';', out);
        });
    case Format::Json:
        // Only json also carries the settings and the device name; the other two formats get the
        // tables alone.
        return streamTo(standardOutput, [&](ChunkedOutput& out) {
            return writeJson(tables, content.settings, options.history.device, out);
        });
    }
    return ExitSuccess;
}

} // namespace

// Parses the options, loads the fleet file if there is one, opens the history for reading and
// hands over to the printer of the mode. The return value is the exit status of the command.
int historyCommand(const QStringList& arguments) {
    std::vector<OptionSpec> specs = historyOptionSpecs();
    specs.insert(specs.end(), {{QStringLiteral("--devices"), false},
                               {QStringLiteral("--from")},
                               {QStringLiteral("--to")},
                               {QStringLiteral("--list")},
                               {QStringLiteral("--kind")},
                               {QStringLiteral("--format")},
                               {QStringLiteral("--status"), false},
                               {QStringLiteral("--fleet")}});
    int earlyExit = ExitSuccess;
    // Without options the command ends here, with the exit status that parseCommandOptions left in
    // earlyExit.
    const auto options =
        parseCommandOptions(command, arguments, specs, parseHistoryOptions, earlyExit);
    if (!options)
        return earlyExit;
    // Loaded before the history is opened, so that a bad fleet file ends the command without
    // touching the database.
    std::optional<fleet::Fleet> fleet;
    if (options->fleetFile) {
        QString error;
        fleet = fleet::loadFleet(*options->fleetFile, error);
        if (!fleet) {
            printMessage(error);
            return ExitNoInput;
        }
    }
    // Declared before the database, so that it is destroyed after it, and the flag is handed over
    // before the open. Creating the watch also clears the flag.
    const InterruptWatch interrupt;
    history::HistoryDatabase database;
    database.stopWhen(&interrupt.flag());
    if (const auto status =
            database.open(options->history.location, history::HistoryDatabase::Mode::Read);
        !status.ok())
        return reportHistoryFailure(status);
    // The fleet has to be tested first, because devices is true with --status too.
    const int status = fleet              ? printFleetStatus(database, *fleet, options->format)
                       : options->devices ? printDevices(database, options->format)
                                          : printDevice(database, *options);
    // A signal outweighs the printer's own status, even when the output was already complete.
    return interrupt.interrupted() ? ExitAborted : status;
}

} // namespace cli
