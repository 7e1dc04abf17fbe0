// zidave-cli import: archive files into the history.
#include "ArchiveInput.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "HistoryOptions.h"
#include "InterruptWatch.h"
#include "MomentText.h"
#include "Output.h"
#include "Text.h"

#include "data/ArchiveFile.h"
#include "data/DateTime.h"

#include "history/KeptRead.h"
#include <QDateTime>
#include <QFileInfo>

namespace cli {

namespace {

const QString command = QStringLiteral("import");

// What to import and under which name; readAt is set only for a single file.
struct ImportOptions {
    HistoryTarget history;
    QStringList files;
    std::optional<QDateTime> readAt;
};

// Checks in the order device, files, moment, and reports the first thing that is wrong.
std::optional<ImportOptions> parseImportOptions(const ParsedArguments& arguments, QString& error) {
    ImportOptions options;
    const auto target = parseHistoryTarget(arguments, error);
    if (!target)
        return std::nullopt;
    options.history = *target;
    // The shared parser accepts a missing device, but a read cannot be kept without a name.
    if (options.history.device.isEmpty()) {
        error = Text::tr("--device NAME is required: the name the monitor is kept under");
        return std::nullopt;
    }
    options.files = arguments.operands;
    if (options.files.isEmpty()) {
        error = Text::tr("name the archive files FILE.qv");
        return std::nullopt;
    }
    if (const auto moment = arguments.value(QStringLiteral("--read-at"))) {
        options.readAt = parseMoment(*moment);
        if (!options.readAt) {
            error = Text::tr("--read-at %1: expected %2").arg(*moment, momentForms());
            return std::nullopt;
        }
        // One moment given to several files would date all their reads alike.
        if (options.files.size() > 1) {
            error = Text::tr("--read-at is the moment of one read: give one file");
            return std::nullopt;
        }
    }
    return options;
}

// Loads one archive and stores it as one read. The result is the exit status for this file alone.
int importFile(const ImportOptions& options, const QString& fileName,
               const std::atomic<bool>& stop) {
    auto content = loadArchive(fileName);
    if (!content)
        return ExitNoInput;
    // The device address comes from the settings inside the file, the name from the command line.
    // Without --read-at the file's last modification stands for the moment of the read, so a copy
    // with a new file time counts as read at that time.
    const history::ReadOrigin origin{
        options.history.device, content->settings.DeviceAddress,
        toTDateTime(options.readAt.value_or(QFileInfo(fileName).lastModified())),
        QFileInfo(fileName).absoluteFilePath()};
    // A file holds the settings of the store that saved it, which it took as read.
    return keepInHistory(
        options.history,
        history::keptRead(origin, content->settings, true, std::move(content->archive)), fileName,
        stop);
}

} // namespace

int importCommand(const QStringList& arguments) {
    std::vector<OptionSpec> specs = historyOptionSpecs();
    specs.push_back({QStringLiteral("--read-at")});
    int earlyExit = ExitSuccess;
    const auto options =
        parseCommandOptions(command, arguments, specs, parseImportOptions, earlyExit);
    if (!options)
        return earlyExit;
    // One watch spans the whole run, so a signal between two files is not lost.
    const InterruptWatch interrupt;
    int status = ExitSuccess;
    // A file that fails does not stop those after it, and the first failure sets the exit status:
    // results of 0, 66 and 74 end in 66.
    for (const QString& file : options->files) {
        const int fileStatus = importFile(*options, file, interrupt.flag());
        // Tested after each file. Files already committed stay in the history, including one that
        // was finished just as the signal came.
        if (interrupt.interrupted())
            return ExitAborted; // the files after it are not begun
        if (status == ExitSuccess)
            status = fileStatus;
    }
    return status;
}

} // namespace cli
