// zidave-cli: the command-line front of the data store for scripts and unattended use.
#include "CommandTable.h"
#include "DrawingApplication.h"
#include "Output.h"
#include "Text.h"
#include "Usage.h"
#include "translations/ProgramTranslations.h"

#include <QCoreApplication>

// Both stream calls come before the application object, so they are already in effect while Qt
// starts. The translations go in before the first tr(), so that bad-usage messages can appear
// translated.
int main(int argc, char** argv) {
    cli::holdClosedStandardStreams();
    cli::keepQtWarningsOffStandardError();
    const auto app = cli::makeApplication(argc, argv);
    installProgramTranslations(*app, QStringLiteral("zidave-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return cli::usageError({}, cli::Text::tr("name a command: %1").arg(cli::commandNameList()));
    const QString command = arguments.takeFirst();
    // run gets only what follows the command's name, and its result becomes the exit status.
    if (const cli::Command* row = cli::findCommand(command))
        return row->run(arguments);
    // Anything after --version is ignored.
    if (command == u"--version")
        return cli::printHelp(QStringLiteral("zidave-cli " ZIDAVE_VERSION "\n"));
    if (command == u"--help" || command == u"-h")
        return cli::printHelp(cli::generalHelp());
    return cli::usageError({}, cli::unknownCommand(command));
}
