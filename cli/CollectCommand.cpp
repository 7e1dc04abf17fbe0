// zidave-cli collect: every monitor of the fleet file that is due, one at a time on each line
// and the lines in parallel, each try recorded in the history and each good read kept there.
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "HistoryOptions.h"
#include "InterruptWatch.h"
#include "LineLock.h"
#include "MonitorCollection.h"
#include "Numbers.h"
#include "Output.h"
#include "PortSetup.h"
#include "Text.h"

#include "data/DateTime.h"
#include "data/QV.h"
#include "fleet/FleetFile.h"
#include "fleet/FleetStatus.h"
#include "history/HistoryDatabase.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace cli {

namespace {

const QString command = QStringLiteral("collect");

constexpr int defaultParallelLines = 16;
// Milliseconds between two looks of the main thread at whether the workers are done.
constexpr int finishCheckMs = 20;

// The initial values are what applies when an option is not given; parseCollectOptions overwrites
// only what it finds.
struct CollectOptions {
    QString fleetFile = fleet::DefaultFleetFile;
    history::Location history;
    std::optional<QString> configFile;
    QString lockFolder = LineLock::defaultFolder();
    bool dryRun = false;
    bool waitForLines = false;
    int parallelLines = defaultParallelLines;
};

// Works on arguments already split by the specs, and leaves at the first problem with its reason
// in error. parseHistoryTarget sets that reason itself.
std::optional<CollectOptions> parseCollectOptions(const ParsedArguments& arguments,
                                                  QString& error) {
    CollectOptions options;
    if (const auto file = arguments.value(QStringLiteral("--fleet")))
        options.fleetFile = *file;
    const auto target = parseHistoryTarget(arguments, error);
    if (!target)
        return std::nullopt;
    options.history = target->location;
    options.configFile = arguments.value(QStringLiteral("--config"));
    if (const auto folder = arguments.value(QStringLiteral("--lock-dir")))
        options.lockFolder = *folder;
    if (const auto text = arguments.value(QStringLiteral("--parallel"))) {
        const auto count = parseInteger(*text, 1, 256);
        if (!count) {
            error = Text::tr("--parallel %1: expected 1..256 lines at once").arg(*text);
            return std::nullopt;
        }
        options.parallelLines = *count;
    }
    options.dryRun = arguments.hasFlag(QStringLiteral("--dry-run"));
    options.waitForLines = arguments.hasFlag(QStringLiteral("--wait"));
    if (!arguments.operands.isEmpty()) {
        error = Text::tr("unexpected argument %1").arg(arguments.operands.first());
        return std::nullopt;
    }
    return options;
}

QString momentText(TDateTime moment) {
    return QDateTime(dateOf(moment), timeOf(moment)).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The port of a monitor as read does it: Config.ini (or --config), the fleet file's settings
// over it. Prints the reason and gives the exit status when Config.ini cannot be used.
int resolve(const fleet::Monitor& monitor, const CollectOptions& options,
            ResolvedMonitor& resolved) {
    // The result is plain data: the device path, label and line settings that a worker needs
    // later. Nothing is read from the monitor here.
    PortOptions port;
    const QString name = monitor.port.toUpper();
    // COM1 to COM4 in any case become port numbers 0 to 3, so "com3" gives 2. Everything else,
    // COM5 included, is taken as a device path. The length is tested first so that name[3] exists.
    if (name.size() == 4 && name.startsWith(QStringLiteral("COM")) && name[3] >= u'1' &&
        name[3] <= u'4')
        port.portNumber = uint8_t(name[3].unicode() - u'1');
    else
        port.devicePath = monitor.port;
    port.baud = monitor.settings.baud;
    port.parity = monitor.settings.parity;
    port.stopBits = monitor.settings.stopBits;
    port.lineControl = monitor.settings.lineControl;
    port.waitMs = monitor.settings.waitMs;
    port.configFile = options.configFile;
    // This driver only serves to combine the settings and work out the device; the values are
    // copied from it before it goes out of scope.
    TComDriver driver;
    if (const int status = setUpPort(driver, port); status != ExitSuccess)
        return status;
    resolved.monitor = monitor;
    resolved.devicePath = driver.DevicePath();
    resolved.label = portLabel(driver, port);
    resolved.dcb = driver.PortConfig.dcb;
    resolved.lineControl = driver.LineControl;
    resolved.waitTime = driver.WaitTime;
    return ExitSuccess;
}

// The monitors that share one device, in the order of the fleet file. During the run a line
// belongs to a single worker, so its fields need no lock. A skipped line keeps its results empty.
struct Line {
    QString devicePath;
    std::vector<ResolvedMonitor> monitors;
    std::vector<CollectionResult> results;
    bool skipped = false;
    QString skipReason;
};

// Messages of several threads, each a whole line.
void printLine(const QString& message) {
    // Static, so that all workers share the one mutex.
    static std::mutex outputMutex;
    std::lock_guard lock(outputMutex);
    printMessage(message);
}

// Whether a good read came since the run began (another collect on the line, while this one
// waited for it).
bool readMeanwhile(history::HistoryDatabase& database, const fleet::Monitor& monitor) {
    // Asks the usual status question for a fleet of one. When the status cannot be loaded the
    // answer is no and the monitor is read after all; the order of the conditions also keeps
    // front() from being called on a failed load.
    std::vector<fleet::MonitorStatus> status;
    fleet::Fleet one{{monitor}};
    return fleet::loadFleetStatus(database, one, toTDateTime(QDateTime::currentDateTime()), status)
               .ok() &&
           !status.front().due;
}

QString resultLine(const QString& name, const CollectionResult& result) {
    // Comes first because no try was made in this case, so the outcome and the number of tries
    // have nothing to tell.
    if (result.readMeanwhile)
        return Text::tr("%1: read by another collect meanwhile").arg(name);
    QString text = result.outcome == history::AttemptOutcome::Ok
                       ? Text::tr("%1: read and kept (try %2)").arg(name).arg(result.tries)
                       : Text::tr("%1: %2 at try %3: %4")
                             .arg(name, history::outcomeName(result.outcome))
                             .arg(result.tries)
                             .arg(result.reason);
    // Added to successes and failures alike: a problem in recording the attempt does not change
    // the outcome shown.
    if (!result.recordProblem.isEmpty())
        text += Text::tr(" (the attempt was not recorded: %1)").arg(result.recordProblem);
    return text;
}

// Runs on a worker thread and handles one line from lock to last monitor, strictly one after
// another. Each monitor gets a printed line, whether it was read, skipped, aborted or could not be
// kept.
void collectLine(Line& line, const CollectOptions& options, const std::atomic<bool>& stop) {
    // Declared before the database and the store, so it is destroyed after them.
    LineLock lock(options.lockFolder, line.devicePath);
    QString reason;
    if (!lock.take(options.waitForLines, stop, reason)) {
        line.skipped = true;
        line.skipReason = reason;
        // No results are added here, so these monitors count as not collected in the exit status.
        for (const ResolvedMonitor& resolved : line.monitors)
            printLine(Text::tr("%1: skipped: %2 (%3)")
                          .arg(resolved.monitor.name, reason, resolved.label));
        return;
    }
    // Each worker opens a database object of its own, once per line. If that fails, no monitor of
    // the line is read, and each is reported as not kept with the same message.
    history::HistoryDatabase database;
    const history::Status opened =
        database.open(options.history, history::HistoryDatabase::Mode::Write);
    TQV store;
    for (const ResolvedMonitor& resolved : line.monitors) {
        CollectionResult result;
        if (!opened.ok()) {
            result.outcome = history::AttemptOutcome::NotKept;
            result.reason = opened.message;
        } else if (stop) {
            // Checked before every monitor, so after Ctrl-C the remaining ones are reported as
            // aborted instead of vanishing from the output.
            result.outcome = history::AttemptOutcome::Aborted;
            result.reason = Text::tr("aborted");
        } else if (readMeanwhile(database, resolved.monitor)) {
            // The statuses were loaded before the lock was taken, so another run may have read
            // this monitor in between; asking again under the lock avoids a second read.
            result.readMeanwhile = true;
        } else {
            result = collectMonitor(store, database, resolved, stop);
        }
        printLine(resultLine(resolved.monitor.name, result));
        line.results.push_back(result);
    }
}

// Runs the lines on up to parallel threads, while the main thread's loop watches for Ctrl-C.
void collectLines(std::vector<Line>& lines, const CollectOptions& options,
                  std::atomic<bool>& stop) {
    // Index of the next line to hand out. Each increment yields a different number, so no line
    // goes to two workers.
    std::atomic<std::size_t> next{0};
    std::atomic<int> running{0};
    // No more threads than lines: 3 lines with 16 allowed start 3 threads.
    const int threads = std::min<int>(options.parallelLines, int(lines.size()));
    // Watching before the first worker starts: a Ctrl-C from here on ends the run cleanly.
    InterruptWatch interrupt([&stop] { stop = true; });
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    // Set to the full number before any thread starts. Counting up during the start could show 0
    // while threads are still to come, and a later assignment could overwrite a worker's
    // decrement.
    running = threads;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&] {
            // A worker that finishes its line takes the next free one, so a slow line holds up
            // only its own thread. Numbers past the end stop the loop.
            for (std::size_t at = next++; at < lines.size(); at = next++)
                collectLine(lines[at], options, stop);
            --running;
        });
    QEventLoop loop;
    QTimer finished;
    // The workers only lower an atomic counter, and the main thread polls it, so no worker has to
    // touch the event loop. After a Ctrl-C the loop also goes on until the workers have noticed
    // the stop and returned.
    QObject::connect(&finished, &QTimer::timeout, [&] {
        if (running == 0)
            loop.quit();
    });
    finished.start(finishCheckMs);
    loop.exec();
    // A count of 0 means the work is done, not that the threads have ended. Destroying a
    // std::thread that was not joined would terminate the program.
    for (std::thread& worker : workers)
        worker.join();
}

// Where each monitor of the fleet stands, from the history; an exit status when it cannot say.
int loadStatus(const CollectOptions& options, const fleet::Fleet& fleet,
               std::vector<fleet::MonitorStatus>& status) {
    history::HistoryDatabase database;
    // A dry run asks for read access only, while a real run already opens the history for writing
    // here, so a history that cannot be opened is reported before any line is touched.
    const history::Status opened =
        database.open(options.history, options.dryRun ? history::HistoryDatabase::Mode::Read
                                                      : history::HistoryDatabase::Mode::Write);
    const TDateTime now = toTDateTime(QDateTime::currentDateTime());
    // A dry run of a fleet whose history does not exist yet: everything is due.
    if (options.dryRun && opened.code == history::Status::CannotOpen) {
        status = fleet::fleetStatus(fleet, {}, now);
        return ExitSuccess;
    }
    if (!opened.ok())
        return reportHistoryFailure(opened);
    if (const history::Status found = fleet::loadFleetStatus(database, fleet, now, status);
        !found.ok())
        return reportHistoryFailure(found);
    return ExitSuccess;
}

// All good, some failed or none read, of the monitors that were due.
int exitOfCollection(const std::vector<Line>& lines, int due) {
    // A monitor read by another run counts as good. Skipped lines add nothing here but are part of
    // due, so they lower the result: with 5 due, 5 good is success, 3 good is some failed and 0
    // good is none collected.
    int good = 0;
    for (const Line& line : lines)
        for (const CollectionResult& result : line.results)
            good += result.outcome == history::AttemptOutcome::Ok || result.readMeanwhile;
    if (good == due)
        return ExitSuccess;
    return good > 0 ? ExitSomeFailed : ExitNoneCollected;
}

} // namespace

// Goes in stages: parse the options, load the fleet, ask the history what is due, group the due
// monitors by device, then run the groups in parallel. Everything up to the grouping happens on
// the main thread, and an error there ends the command before any monitor is read.
int collectCommand(const QStringList& arguments) {
    const std::vector<OptionSpec> specs{
        {QStringLiteral("--fleet")},      {QStringLiteral("--db"), true, true},
        {QStringLiteral("--config")},     {QStringLiteral("--lock-dir")},
        {QStringLiteral("--parallel")},   {QStringLiteral("--dry-run"), false},
        {QStringLiteral("--wait"), false}};
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parseCollectOptions, earlyExit);
    if (!options)
        return earlyExit;
    QString error;
    const auto fleet = fleet::loadFleet(options->fleetFile, error);
    if (!fleet) {
        printMessage(error);
        return ExitNoInput;
    }

    std::vector<fleet::MonitorStatus> status;
    if (const int failed = loadStatus(*options, *fleet, status); failed != ExitSuccess)
        return failed;

    // The lines in the order of the file; a line is the device the driver opens.
    std::vector<Line> lines;
    // Maps a device path to the index of its line in lines.
    std::map<QString, std::size_t> lineOf;
    int due = 0;
    for (std::size_t i = 0; i < fleet->monitors.size(); ++i) {
        const fleet::Monitor& monitor = fleet->monitors[i];
        // Matched by position, so the status list must have the length and order of the fleet's
        // monitors.
        const fleet::MonitorStatus& state = status[i];
        if (!state.due) {
            // lastGoodRead is dereferenced untested, which relies on a monitor never read being
            // due. The dry-run text below does test it, as a due monitor may have no good read.
            printMessage(Text::tr("%1: not due (last good read %2, every %3)")
                             .arg(monitor.name, momentText(*state.lastGoodRead),
                                  fleet::intervalText(monitor.every)));
            continue;
        }
        ResolvedMonitor resolved;
        // A port that cannot be set up ends the whole command, not just this monitor.
        if (const int failed = resolve(monitor, *options, resolved); failed != ExitSuccess)
            return failed;
        ++due;
        if (options->dryRun) {
            printMessage(Text::tr("%1: due, would be read at address %2 on %3 (last good read "
                                  "%4)")
                             .arg(monitor.name)
                             .arg(monitor.address)
                             .arg(resolved.label, state.lastGoodRead
                                                      ? momentText(*state.lastGoodRead)
                                                      : Text::tr("never")));
            continue;
        }
        // The new index is stored only if the device is not known yet. Monitors on devices A, B
        // and A get the indexes 0, 1 and 0, so the first line holds two monitors. The key is the
        // resolved path, so COM1 and the path it maps to meet in one line, and two threads do not
        // compete for one device.
        const auto [at, added] = lineOf.try_emplace(resolved.devicePath, lines.size());
        if (added)
            lines.push_back({resolved.devicePath, {}, {}, false, {}});
        lines[at->second].monitors.push_back(resolved);
    }
    // A dry run ends here, before the environment is changed or a thread started.
    if (options->dryRun || due == 0)
        return ExitSuccess;
    // Each worker's driver opens its line through the mapping of COM1, which the environment
    // must not override; the lines were worked out above, with it.
    for (uint8_t port = 0; port < 4; ++port)
        qunsetenv(TComDriver::PortEnvironmentName(port).constData());

    // Shared by reference with the interrupt watch and the workers, which are all gone when
    // collectLines returns.
    std::atomic<bool> stop{false};
    collectLines(lines, *options, stop);
    // An interruption outranks the count, even when every monitor had been read by then.
    if (stop)
        return ExitAborted;
    return exitOfCollection(lines, due);
}

} // namespace cli
