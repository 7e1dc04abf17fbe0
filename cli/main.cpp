// zidave-cli: the command-line front of the data store for scripts and unattended use.
#include "Commands.h"
#include "DrawingApplication.h"
#include "Output.h"
#include "Text.h"
#include "Usage.h"
#include "translations/ProgramTranslations.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    cli::holdClosedStandardStreams();
    const auto app = cli::makeApplication(argc, argv);
    installProgramTranslations(*app, QStringLiteral("zidave-cli"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return cli::usageError({}, cli::Text::tr("name a command: read, export, settings, scan, "
                                                 "summary, plot, report, import or history"));
    const QString command = arguments.takeFirst();
    if (command == u"read")
        return cli::readCommand(arguments);
    if (command == u"export")
        return cli::exportCommand(arguments);
    if (command == u"settings")
        return cli::settingsCommand(arguments);
    if (command == u"scan")
        return cli::scanCommand(arguments);
    if (command == u"summary")
        return cli::summaryCommand(arguments);
    if (command == u"plot")
        return cli::plotCommand(arguments);
    if (command == u"report")
        return cli::reportCommand(arguments);
    if (command == u"import")
        return cli::importCommand(arguments);
    if (command == u"history")
        return cli::historyCommand(arguments);
    if (command == u"--version")
        return cli::printHelp(QStringLiteral("zidave-cli " ZIDAVE_VERSION "\n"));
    if (command == u"--help" || command == u"-h")
        return cli::printHelp(cli::generalHelp());
    if (command == u"help") {
        if (arguments.isEmpty())
            return cli::printHelp(cli::generalHelp());
        const QString topic = arguments.first() == u"--help" ? command : arguments.first();
        const auto help = cli::commandHelp(topic);
        if (!help || arguments.size() > 1)
            return cli::usageError(QStringLiteral("help"),
                                   cli::Text::tr("no such command %1").arg(arguments.join(u' ')));
        return cli::printHelp(*help);
    }
    return cli::usageError({}, cli::Text::tr("unknown command %1").arg(command));
}
