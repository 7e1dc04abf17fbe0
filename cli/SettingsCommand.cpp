// zidave-cli settings: the settings block of an archive file.
#include "ArchiveInput.h"
#include "Arguments.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "ExitCode.h"
#include "Output.h"
#include "SettingsText.h"

namespace cli {
namespace {

// The one operand: the archive file.
std::optional<QString> archiveOperand(const ParsedArguments& arguments, QString& error) {
    if (arguments.operands.size() == 1)
        return arguments.operands.first();
    error = arguments.operands.isEmpty()
                ? QStringLiteral("name the archive file FILE.qv")
                : QStringLiteral("unexpected argument %1").arg(arguments.operands[1]);
    return std::nullopt;
}

} // namespace

int settingsCommand(const QStringList& arguments) {
    const QString command = QStringLiteral("settings");
    int earlyExit = ExitSuccess;
    const auto archive = parseCommandOptions(command, arguments, {}, archiveOperand, earlyExit);
    if (!archive)
        return earlyExit;
    const auto content = loadArchive(*archive);
    if (!content)
        return ExitNoInput;
    QString error;
    if (!writeOutput(QStringLiteral("-"),
                     settingsText(content->settings, QLocale::system()).toUtf8(), error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
