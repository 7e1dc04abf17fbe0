// zidave-web: the history of reads as web pages and JSON, read-only.
#include "PasswordPrompt.h"
#include "WebServer.h"

#include "fleet/FleetFile.h"
#include "history/HistoryLocation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

// The values follow sysexits.h where it has a match: 64 is EX_USAGE, 66 EX_NOINPUT and 74
// EX_IOERR. A script can tell a wrong option from a history that failed its check by the exit
// status alone.
constexpr int UsageError = 64;
constexpr int HistoryError = 74;
constexpr int ListenError = 1;
constexpr int NoInputError = 66;

// Hands the status back so that a caller can report and leave in one statement. Messages go to
// standard error, which leaves standard output to the address, the help and the version.
int fail(int status, const QString& message) {
    std::fprintf(stderr, "zidave-web: %s\n", qPrintable(message));
    return status;
}

// An empty XDG_CONFIG_HOME counts as unset, so both cases give ~/.config/ro-zidave/web-users,
// while XDG_CONFIG_HOME=/etc/xdg gives /etc/xdg/ro-zidave/web-users. This default serves
// --add-user alone: a server started without --users has no logins, even if the file exists.
QString defaultUsersFile() {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString base = config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config")
                                          : QString::fromLocal8Bit(config);
    return base + QStringLiteral("/ro-zidave/web-users");
}

int addUser(const QString& file, const QString& user) {
    QString error;
    // The password is read before the users file is touched, so a failed prompt ends here with the
    // file as it was.
    const auto password = web::readNewPassword(user, error);
    if (!password)
        return fail(UsageError, error);
    if (!web::Users::addUser(file, user, *password, error))
        return fail(UsageError, error);
    std::fprintf(stderr, "zidave-web: %s: user %s written\n", qPrintable(file), qPrintable(user));
    return 0;
}

// The options of zidave-web; the rest of the program asks for them by their long names.
void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("The history of reads as web pages and JSON, read-only."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Prints this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Prints the version."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The history: an SQLite file or "
                                               "postgresql://USER@HOST[:PORT]/NAME."),
                                QStringLiteral("DB"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("The address to listen on (127.0.0.1)."),
                                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    // The default given here is the one in force, because readSettings overwrites the default of
    // ServerSettings with the parser's value. A new default has to be changed in the help text, in
    // this string and in ServerSettings; the same holds for --listen and --workers.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("The port to listen on (8080; 0: any free one, "
                                                 "printed on standard output)."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption users(QStringLiteral("users"),
                                   QStringLiteral("The users file: logins are required. Needed "
                                                  "for any address but loopback."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption addUserOption(
        QStringLiteral("add-user"),
        QStringLiteral("Adds or replaces a user in the users file (--users, default "
                       "~/.config/ro-zidave/web-users); the password from the terminal or the "
                       "first line of standard input."),
        QStringLiteral("NAME"));
    const QCommandLineOption fleetFile(
        QStringLiteral("fleet"),
        QStringLiteral("The collector's fleet file, for the last attempt and the overdue mark of "
                       "its monitors (default %1 when it exists).")
            .arg(fleet::DefaultFleetFile),
        QStringLiteral("FILE"));
    const QCommandLineOption workers(QStringLiteral("workers"),
                                     QStringLiteral("Requests handled at once (8)."),
                                     QStringLiteral("N"), QStringLiteral("8"));
    // ZIDAVE_DYGRAPHS_DIR has to be defined by the build as a quoted string, since QStringLiteral
    // accepts nothing but a literal.
    const QCommandLineOption dygraphs(
        QStringLiteral("dygraphs"), QStringLiteral("The folder of Debian's libjs-dygraphs."),
        QStringLiteral("FOLDER"), QStringLiteral(ZIDAVE_DYGRAPHS_DIR));
    parser.addOptions(
        {help, version, db, listen, port, users, addUserOption, fleetFile, workers, dygraphs});
}

// The server's settings from the options; an exit status other than 0 when they are wrong.
int readSettings(const QCommandLineParser& parser, web::ServerSettings& settings) {
    settings.host = parser.value(QStringLiteral("listen"));
    bool number = false;
    // toInt gives 0 for text that is no number, and 0 is a valid port here. Without the flag,
    // "--port abc" would quietly listen on any free port.
    settings.port = parser.value(QStringLiteral("port")).toInt(&number);
    if (!number || settings.port < 0 || settings.port > 65535)
        return fail(UsageError, QStringLiteral("--port is 0 to 65535"));
    settings.workers = parser.value(QStringLiteral("workers")).toInt(&number);
    if (!number || settings.workers < 1 || settings.workers > 256)
        return fail(UsageError, QStringLiteral("--workers is 1 to 256"));
    settings.dygraphsFolder = parser.value(QStringLiteral("dygraphs"));
    QString error;
    if (parser.isSet(QStringLiteral("users"))) {
        // Setting users is what turns logins on. A file that loads but holds nobody is refused
        // below, as it would demand a login that no one could pass.
        settings.users = web::Users::load(parser.value(QStringLiteral("users")), error);
        if (!settings.users)
            return fail(UsageError, error);
        if (settings.users->empty())
            return fail(
                UsageError,
                QStringLiteral("%1 holds no user").arg(parser.value(QStringLiteral("users"))));
    }
    return 0;
}

// Serves until SIGTERM, SIGINT or SIGHUP; the main thread draws what the workers ask for.
int serve(const web::HistoryAccess& access, const web::ServerSettings& settings,
          const QString& historyName, sigset_t& stopSignals) {
    QString error;
    // Declared before the server, which keeps a reference to it, so it is destroyed after the
    // server.
    web::Drawing drawing;
    web::WebServer server(access, drawing, settings);
    // Binding comes before the threads start, so this early return leaves none to join. The exit
    // status hangs on the wording: a message that mentions --users gives 64, any other gives 1, so
    // rewording the refusal in bind can change the status.
    if (!server.bind(error))
        return fail(error.contains(QStringLiteral("--users")) ? UsageError : ListenError, error);
    // The port is asked of the server because with --port 0 the settings still say 0. The flush
    // matters when standard output is a pipe: the line would otherwise sit in the buffer while a
    // parent process waits for it.
    std::printf("http://%s:%d/\n", qPrintable(settings.host), server.port());
    std::fflush(stdout);
    std::fprintf(stderr, "zidave-web: %s, history %s%s\n", "serving", qPrintable(historyName),
                 settings.users ? ", logins required" : "");

    // Closing the drawing after run() returns wakes the main thread when the server ends on its
    // own. After a signal, close() is called twice, first by the signal thread and then here, so
    // it has to bear repeated calls from different threads.
    std::thread serving([&server, &drawing] {
        server.run();
        drawing.close();
    });
    // sigwait needs the signals blocked in every thread, which main has done before any was
    // started. Which of the three arrived makes no difference.
    std::thread signalWaiter([&stopSignals, &drawing] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        drawing.close();
    });
    // The main thread draws what the workers ask for, until a signal or the server's end.
    drawing.runUntilClosed();
    // Reached once the drawing is closed. stop() makes run() return, without which the join below
    // would wait forever.
    server.stop();
    serving.join();
    // The signal thread is still waiting when the server ended on its own.
    kill(getpid(), SIGTERM);
    // If a signal began the shutdown, this thread has already returned and the extra SIGTERM stays
    // pending, because it is blocked. Both threads must be joined before the locals they refer to
    // go away.
    signalWaiter.join();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // SIGTERM and friends are taken by one thread with sigwait; every thread started later
    // inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, signal);
    // A stop signal that arrives during startup stays pending and is taken as soon as serve calls
    // sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the browser has closed then fails with EPIPE instead of ending the
    // whole process.
    std::signal(SIGPIPE, SIG_IGN);

    // Built by hand because QCoreApplication::arguments() needs an application object. The program
    // name stays in, as the parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The application, which draws, is made only to serve: help, version and --add-user
    // need no platform.
    QCommandLineParser parser;
    addOptions(parser);
    // parse() only reports an error, whereas process() would exit by itself and needs the
    // application object.
    if (!parser.parse(arguments))
        return fail(UsageError, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::fputs("\n", stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::puts("zidave-web " ZIDAVE_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(UsageError,
                    QStringLiteral("unexpected %1").arg(parser.positionalArguments().join(u' ')));
    // Here --users names the file to write, not one to load. The other settings are not checked on
    // this path, so a wrong --port goes unnoticed.
    if (parser.isSet(QStringLiteral("add-user")))
        return addUser(parser.isSet(QStringLiteral("users")) ? parser.value(QStringLiteral("users"))
                                                             : defaultUsersFile(),
                       parser.value(QStringLiteral("add-user")));

    web::ServerSettings settings;
    if (const int failed = readSettings(parser, settings); failed != 0)
        return failed;
    QString error;
    // Charts and reports are drawn with widgets, never on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen in this constructor, so the variable has to be set before it; a value
    // already in the environment wins.
    QApplication app(argc, argv);
    const QString fleetPath = parser.isSet(QStringLiteral("fleet"))
                                  ? parser.value(QStringLiteral("fleet"))
                                  : QString(fleet::DefaultFleetFile);
    // A file named with --fleet must load, while the default one may be absent: "--fleet /missing"
    // ends with 66, but without the option a missing default leaves the monitors as they were
    // constructed. A default file that exists but does not load is an error too.
    if (parser.isSet(QStringLiteral("fleet")) || QFileInfo::exists(fleetPath)) {
        const auto monitors = fleet::loadFleet(fleetPath, error);
        if (!monitors)
            return fail(NoInputError, error);
        settings.monitors = *monitors;
    }
    const auto location = history::parseLocation(parser.value(QStringLiteral("db")), error);
    if (!location)
        return fail(UsageError, error);
    const web::HistoryAccess access(*location);
    // Checked before the port is bound, so a failing history ends the program with 74 and no
    // address is ever printed.
    if (const history::Status status = access.check(); !status.ok())
        return fail(HistoryError, status.message);

    return serve(access, settings, location->display(), stopSignals);
}
