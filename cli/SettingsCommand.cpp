// zidave-cli settings: the settings block of an archive file.
#include "ArchiveInput.h"
#include "ArchiveOperand.h"
#include "Arguments.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "SettingsText.h"

namespace cli {

int settingsCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("settings");
    int earlyExit = ExitSuccess;
    // The command has no options of its own, so the list is empty and archiveOperand itself serves
    // as the parser. An empty result means stop now with the status left in earlyExit.
    const auto archive = parseCommandOptions(command, arguments, {}, archiveOperand, earlyExit);
    if (!archive)
        return earlyExit;
    const auto content = loadArchive(*archive);
    if (!content)
        return ExitNoInput;
    QString error;
    // Numbers follow the system locale, but the bytes are UTF-8 whatever encoding that locale
    // names.
    if (!writeOutput(QStringLiteral("-"),
                     settingsText(content->settings, QLocale::system()).toUtf8(), error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
