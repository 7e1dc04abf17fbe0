// zidave-cli settings: the settings block of an archive file.
#include "ArchiveInput.h"
#include "Arguments.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "SettingsText.h"
#include "Usage.h"

#include "data/QV.h"

namespace cli {

int settingsCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("settings");
    QString error;
    const auto parsed = parseArguments(arguments, {{QStringLiteral("--help"), false}}, error);
    if (!parsed)
        return usageError(command, error);
    if (parsed->hasFlag(QStringLiteral("--help")))
        return printHelp(*commandHelp(command));
    if (parsed->operands.size() != 1)
        return usageError(command,
                          parsed->operands.isEmpty()
                              ? QStringLiteral("name the archive file FILE.qv")
                              : QStringLiteral("unexpected argument %1").arg(parsed->operands[1]));
    const QString archive = parsed->operands.first();
    TQV store;
    if (!loadArchive(store, archive))
        return ExitNoInput;
    if (!writeOutput(QStringLiteral("-"), settingsText(store.Settings, QLocale::system()).toUtf8(),
                     error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
