/*
 * Runs one private PostgreSQL server for the process and makes a new database in it on request.
 * The first call to instance() starts the server: start() finds the programs, makes a temporary
 * folder, then runs initdb and pg_ctl through runServerProgram(). Folder ties the steps together,
 * being the working folder, the home of the data and log, and the host that clients connect to.
 * RunAs must be settled before the first program runs, since it decides which user owns and runs
 * the server. The destructor calls stop(), which stops the server and deletes the folder.
 */
#include "PostgresServer.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace testhistory {

namespace {

constexpr int port = 5432; // only names the socket file in the private folder
const QString superUser = QStringLiteral("zidave");

// Versions sort as numbers, newest first: as text, "9" would come before "16". A name that is not
// a whole number, such as "9.6", counts as 0 and goes last. The result is empty when no folder
// holds both programs.
QString findBinFolder() {
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions) {
        QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) &&
            QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

// A static local, so if shutdown() is never called the server is still stopped and its folder
// removed at normal process exit.
std::unique_ptr<PostgresServer>& slot() {
    static std::unique_ptr<PostgresServer> server;
    return server;
}

} // namespace

// Start is tried once per process. After a failure each later call returns null with the stored
// reason at once, and after shutdown() the result is null too, because tried stays true.
PostgresServer* PostgresServer::instance(QString& whyNot) {
    static QString reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<PostgresServer> server(new PostgresServer);
        if (server->start(reason))
            slot() = std::move(server);
    }
    whyNot = reason;
    return slot().get();
}

void PostgresServer::shutdown() {
    slot().reset();
}

PostgresServer::~PostgresServer() {
    stop();
}

// Needs Folder and BinFolder to be set and Folder to exist, because env enters it with -C before
// running the program. The output is standard output followed by standard error, filled on failure
// as well.
bool PostgresServer::runServerProgram(const QString& program, const QStringList& arguments,
                                      QString& output) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // In the server's folder: the caller's may be one that the server's user cannot enter.
    QStringList command{QStringLiteral("-C"), Folder, BinFolder + u'/' + program};
    command += arguments;
    // As root the call becomes runuser -u nobody -- env -C Folder program. Otherwise env is itself
    // the launcher, so the list starts at -C.
    if (!RunAs.isEmpty())
        command =
            QStringList{QStringLiteral("-u"), RunAs, QStringLiteral("--"), QStringLiteral("env")} +
            command;
    // Plain fork and exec, which the thread sanitizer follows; it wants the program's path.
    const QString launcher = QStandardPaths::findExecutable(
        RunAs.isEmpty() ? QStringLiteral("env") : QStringLiteral("runuser"));
    if (launcher.isEmpty()) {
        output = QStringLiteral("env or runuser is not installed");
        return false;
    }
    testsupport::ChildProcess child(launcher, command, environment);
    const std::optional<int> status = child.wait(60000);
    output = QString::fromLocal8Bit(child.output() + child.errorOutput());
    // An empty status never equals 0, so a child that gave no exit status counts as failed.
    return status == 0;
}

bool PostgresServer::start(QString& error) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        error = QStringLiteral("the Qt PostgreSQL driver is not installed (libqt6sql6-psql)");
        return false;
    }
    BinFolder = findBinFolder();
    if (BinFolder.isEmpty()) {
        error = QStringLiteral("no PostgreSQL server programs in /usr/lib/postgresql/*/bin "
                               "(apt-get install postgresql)");
        return false;
    }
    passwd* nobody = nullptr;
    if (geteuid() == 0) {
        nobody = getpwnam("nobody");
        if (!nobody || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            error = QStringLiteral("running as root without the user nobody or runuser: "
                                   "PostgreSQL will not run as root");
            return false;
        }
        RunAs = QStringLiteral("nobody");
    }
    // /tmp rather than TMPDIR: the server's user must reach the folder, and TMPDIR may lie
    // inside a folder that only root may enter.
    QByteArray pattern = (QDir(QStringLiteral("/tmp")).exists() ? QByteArray("/tmp")
                                                                : QDir::tempPath().toLocal8Bit()) +
                         "/zidave-pg-XXXXXX";
    // mkdtemp replaces the X characters inside pattern, so the real path is known only afterwards.
    if (!mkdtemp(pattern.data())) {
        error = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    Folder = QString::fromLocal8Bit(pattern);
    // mkdtemp leaves the folder open to its owner alone, so nobody must own it before initdb can
    // create data there.
    if (nobody && chown(pattern.constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        error = QStringLiteral("cannot give %1 to nobody").arg(Folder);
        QDir(Folder).removeRecursively();
        return false;
    }
    QString output;
    const QString data = Folder + QStringLiteral("/data");
    // With trust, connections need no password, which is why createDatabase() sets none. The
    // superUser given here must be the one it logs in with.
    if (!runServerProgram(QStringLiteral("initdb"),
                          {QStringLiteral("-D"), data, QStringLiteral("-U"), superUser,
                           QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                           QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                           QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                          output)) {
        error = QStringLiteral("initdb failed: ") + output.right(400);
        QDir(Folder).removeRecursively();
        return false;
    }
    // -k puts the socket in Folder, and -F turns off fsync, which is acceptable as the data is
    // deleted in the end.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -F "
                                           "-c max_connections=40 -c shared_buffers=16MB")
                                .arg(Folder)
                                .arg(port);
    if (!runServerProgram(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), data, QStringLiteral("-o"), options,
                           QStringLiteral("-l"), Folder + QStringLiteral("/server.log"),
                           QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                           QStringLiteral("start")},
                          output)) {
        // The server writes its own messages to this log, so its tail must be read before the
        // folder goes.
        QFile log(Folder + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        error = QStringLiteral("pg_ctl start failed: ") + output.right(300) +
                QString::fromLocal8Bit(log.readAll().right(400));
        QDir(Folder).removeRecursively();
        return false;
    }
    Running = true;
    return true;
}

// Clearing Folder makes a second call do nothing. Immediate mode skips the orderly shutdown, whose
// saved state would be deleted on the next step anyway.
void PostgresServer::stop() {
    if (Folder.isEmpty())
        return;
    if (Running) {
        QString output;
        runServerProgram(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), Folder + QStringLiteral("/data"),
                          QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                          QStringLiteral("stop")},
                         output);
        Running = false;
    }
    QDir(Folder).removeRecursively();
    Folder.clear();
}

// Process id 4321 and counter 7 give test_4321_7, and the next call gets 8 even if this one fails.
// The location is filled in on failure too, so callers must check the result.
bool PostgresServer::createDatabase(history::Location& location, QString& error) {
    const QString name = QStringLiteral("test_%1_%2").arg(getpid()).arg(NextDatabase++);
    const QString connection = QStringLiteral("zidave-test-admin");
    bool created = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // A host that starts with a slash is taken as the folder of a Unix socket, and the port
        // picks the file in it.
        admin.setHostName(Folder);
        admin.setPort(port);
        admin.setUserName(superUser);
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery query(admin);
            // A name made here, never outside input: CREATE DATABASE takes no parameters.
            created = query.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
            if (!created)
                error = query.lastError().text();
        } else {
            error = admin.lastError().text();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed, hence the
    // inner block around both.
    QSqlDatabase::removeDatabase(connection);
    location = {};
    location.engine = history::Location::Postgres;
    location.host = Folder;
    location.port = port;
    location.user = superUser;
    location.database = name;
    return created;
}

} // namespace testhistory
