/*
 * Turns --db and --device into a checked target and the answers of the history into exit statuses
 * and messages. A command adds the option specs to its own, parses the target from the arguments
 * and passes it on, to keepInHistory when it has a read to store. Failures run through
 * historyExitCode, so commands that use it end with the same status for the same failure.
 */
#include "HistoryOptions.h"

#include "ExitCode.h"
#include "Output.h"
#include "Text.h"

#include "history/HistoryDatabase.h"

namespace cli {

std::vector<OptionSpec> historyOptionSpecs() {
    return {{QStringLiteral("--db"), true, true}, {QStringLiteral("--device")}};
}

std::optional<HistoryTarget> parseHistoryTarget(const ParsedArguments& arguments, QString& error) {
    HistoryTarget target;
    // Without a value for --db an empty text goes to parseLocation, which decides what it means.
    const auto location =
        history::parseLocation(arguments.value(QStringLiteral("--db")).value_or(QString()), error);
    if (!location) {
        // The reason comes without the option's name, so it is put in front here.
        error = QStringLiteral("--db: ") + error;
        return std::nullopt;
    }
    target.location = *location;
    if (const auto device = arguments.value(QStringLiteral("--device"))) {
        const auto name = history::deviceName(*device, error);
        if (!name) {
            error = QStringLiteral("--device: ") + error;
            return std::nullopt;
        }
        target.device = *name;
    }
    return target;
}

// Statuses not named here fall to the default, as will a code added later.
int historyExitCode(const history::Status& status) {
    switch (status.code) {
    case history::Status::Ok:
        return ExitSuccess;
    case history::Status::Locked:
        return ExitHistoryLocked;
    case history::Status::Refused:
        return ExitNoInput;
    case history::Status::Interrupted:
        return ExitAborted;
    default:
        return ExitHistory;
    }
}

int reportHistoryFailure(const history::Status& status) {
    if (!status.ok())
        printMessage(status.message);
    return historyExitCode(status);
}

// Opens the history, writes the read and reports, stopping at the first failure. The database
// lives only for this call, so each read of a longer run opens it anew.
int keepInHistory(const HistoryTarget& target, const history::ReadRecord& read, const QString& what,
                  const std::atomic<bool>& stop) {
    history::HistoryDatabase database;
    database.stopWhen(&stop);
    history::Status status = database.open(target.location, history::HistoryDatabase::Mode::Write);
    history::WriteSummary summary;
    if (status.ok())
        status = history::writeRead(database, read, &summary);
    if (!status.ok()) {
        printMessage(what + Text::tr(": not kept in the history: ") + status.message);
        return historyExitCode(status);
    }
    // One pass over the pattern: a server's socket folder in the location reads "%2F...".
    printMessage(
        Text::tr("%1: kept in %2 as \"%3\": %4 new of %5 events, %6 days%7")
            .arg(what, target.location.display(), read.device, QString::number(summary.newEvents),
                 QString::number(summary.events), QString::number(summary.days),
                 summary.readWasKnown ? Text::tr(" (this read was kept before)") : QString()));
    return ExitSuccess;
}

} // namespace cli
