#include "HistoryDatabase.h"

#include "HistoryFile.h"
#include "HistorySchema.h"
#include "ServerReach.h"
#include "StatementWatch.h"
#include "Text.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QStorageInfo>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace history {

// What SQLite's waits see: the stop flag and how long a writer waits for another one.
struct SqliteWaits {
    const std::atomic<bool>* stop = nullptr;
    int busyTimeoutMs = 0;
};

namespace {

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("zidave-history-%1").arg(counter.fetch_add(1));
}

// Qt keeps its list of connections under a QReadWriteLock. A contended one takes a private part
// that Qt hands between threads by atomics the thread sanitizer cannot see, and the sanitizer
// reports that hand-over as a race (the web server's threads drop their connections at once);
// threads that add and remove connections one at a time never contend it.
std::mutex connectionListLock;

bool isLockError(const QSqlError& error, bool postgres) {
    const QString code = error.nativeErrorCode();
    if (postgres) // lock_not_available, deadlock_detected, serialization_failure
        return code == u"55P03" || code == u"40P01" || code == u"40001";
    // SQLITE_BUSY, SQLITE_LOCKED
    return code == u"5" || code == u"6" ||
           error.databaseText().contains(QStringLiteral("locked"), Qt::CaseInsensitive);
}

// Below this, SQLite's "disk I/O error" is the disk being full.
constexpr qint64 nearlyFullBytes = 1 << 20;

// SQLite's words for a full disk or a damaged file, as an operator would say them.
QString sqliteReason(const QSqlError& error, const QString& file) {
    const int code = error.nativeErrorCode().toInt() & 0xFF; // the primary of an extended code
    QString text = error.text().trimmed();
    const QStorageInfo disk(QFileInfo(file).absolutePath());
    if (code == SQLITE_FULL ||
        (code == SQLITE_IOERR && disk.isValid() && disk.bytesAvailable() < nearlyFullBytes))
        return Text::tr("the disk is full (%1 KiB free; %2)")
            .arg(QString::number(disk.bytesAvailable() / 1024), text);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return Text::tr("damaged: %1").arg(text);
    return text;
}

// SQLite's quick check reads every page, about 4 ms a megabyte: before a write it is worth it
// up to this size. Larger files get only the check of their size.
constexpr qint64 quickCheckBytes = 32 << 20;

// Empty, or what SQLite's quick check found wrong in a file small enough to check.
QString damagedPages(QSqlDatabase& db, const QString& file) {
    if (QFileInfo(file).size() > quickCheckBytes)
        return {};
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return sqliteReason(query.lastError(), file);
    if (!query.next())
        return {};
    const QString answer = query.value(0).toString();
    return answer == u"ok" ? QString() : answer.simplified();
}

// The log and its index stay beside the file when the last writer closes it, with the file's
// owner and mode, so that readers who may not write the folder can still read it.
// The driver's own connection, by the type name Qt gives it; null for another driver.
template <typename Handle> Handle* nativeHandle(QSqlDatabase& db, const char* typeName) {
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Handle* const*>(handle.constData());
}

void keepWriteAheadLog(QSqlDatabase& db) {
    sqlite3* connection = nativeHandle<sqlite3>(db, "sqlite3*");
    if (!connection)
        return;
    int keep = 1;
    sqlite3_file_control(connection, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    // Emptied rather than left at its largest when the last writer closes.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_size_limit = 0"));
}

constexpr std::chrono::milliseconds busyStep{10};
constexpr int progressSteps = 10000; // virtual machine steps between looks at the stop flag

int onBusy(void* context, int attempt) {
    const auto* waits = static_cast<const SqliteWaits*>(context);
    if ((waits->stop && waits->stop->load()) || attempt * busyStep.count() >= waits->busyTimeoutMs)
        return 0;
    std::this_thread::sleep_for(busyStep);
    return 1;
}

int onProgress(void* context) {
    const auto* waits = static_cast<const SqliteWaits*>(context);
    return waits->stop && waits->stop->load() ? 1 : 0;
}

constexpr int connectTimeoutS = 10;
constexpr int defaultAnswerBoundS = 45;
constexpr int longestAnswerBoundS = 60;

} // namespace

int answerBoundMs() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ZIDAVE_HISTORY_TIMEOUT", &ok);
    return (ok && seconds >= 1 && seconds <= longestAnswerBoundS ? seconds : defaultAnswerBoundS) *
           1000;
}

HistoryDatabase::HistoryDatabase() = default;

HistoryDatabase::~HistoryDatabase() {
    close();
}

void HistoryDatabase::close() {
    if (ConnectionName.isEmpty())
        return;
    Watch.reset();
    Db.close();
    Waits.reset();
    Db = QSqlDatabase();
    {
        const std::lock_guard lock(connectionListLock);
        QSqlDatabase::removeDatabase(ConnectionName);
    }
    ConnectionName.clear();
}

Status HistoryDatabase::open(const Location& location, Mode mode, int busyTimeoutMs) {
    close();
    Where = location;
    const QString driver = isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    std::unique_lock lock(connectionListLock);
    if (!QSqlDatabase::isDriverAvailable(driver))
        return {Status::CannotOpen, Text::tr("%1: the Qt SQL driver %2 is not installed (%3)")
                                        .arg(location.display(), driver,
                                             isPostgres() ? QStringLiteral("libqt6sql6-psql")
                                                          : QStringLiteral("libqt6sql6-sqlite"))};
    ConnectionName = newConnectionName();
    Db = QSqlDatabase::addDatabase(driver, ConnectionName);
    lock.unlock();
    Status status = isPostgres() ? openPostgres(busyTimeoutMs) : openSqlite(mode, busyTimeoutMs);
    if (status.ok())
        status = prepareSchema(*this, mode == Mode::Write, Version);
    if (!status.ok())
        close();
    return status;
}

Status HistoryDatabase::openSqlite(Mode mode, int busyTimeoutMs) {
    if (mode == Mode::Read && !QFileInfo::exists(Where.file))
        return {Status::CannotOpen, Text::tr("%1: no history here yet").arg(Where.file)};
    if (mode == Mode::Write)
        if (const QString problem = createPrivately(Where.file); !problem.isEmpty())
            return {Status::CannotOpen, QStringLiteral("%1: %2").arg(Where.file, problem)};
    // Found before SQLite reads a page: a file cut short would take writes that break it more.
    if (const QString problem = fileProblem(Where.file); !problem.isEmpty())
        return {Status::CannotOpen, Text::tr("%1: %2; left as it is").arg(Where.file, problem)};
    QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs)};
    if (mode == Mode::Read) {
        const ReadOnlyName name = readOnlyName(Where.file);
        Db.setDatabaseName(name.databaseName);
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
        if (name.uri)
            options << QStringLiteral("QSQLITE_OPEN_URI");
    } else {
        Db.setDatabaseName(Where.file);
    }
    Db.setConnectOptions(options.join(u';'));
    if (!Db.open())
        return {Status::CannotOpen,
                Text::tr("%1: cannot open the history: %2").arg(Where.file, Db.lastError().text())};
    watchSqliteWaits(busyTimeoutMs);
    QSqlQuery query(Db);
    // Pages read through a mapping rather than a system call each.
    query.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    // A file that is not a database fails here, on its first read.
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return {Status::CannotOpen,
                Text::tr("%1: not a history database: %2")
                    .arg(Where.file, sqliteReason(query.lastError(), Where.file))};
    if (mode == Mode::Write) {
        if (const QString problem = damagedPages(Db, Where.file); !problem.isEmpty())
            return {Status::CannotOpen, Text::tr("%1: the history is damaged: %2; left as it "
                                                 "is")
                                            .arg(Where.file, problem)};
        keepWriteAheadLog(Db);
        matchCompanionModes(Where.file);
    }
    return Status::success();
}

Status HistoryDatabase::openPostgres(int busyTimeoutMs) {
    Db.setHostName(Where.host);
    if (Where.port != 0)
        Db.setPort(Where.port);
    Db.setUserName(Where.user);
    Db.setDatabaseName(Where.database);
    const int boundMs = answerBoundMs();
    // Over TCP the system finds a peer that vanished within the bound too.
    Db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=zidave;keepalives=1;"
                                        "keepalives_idle=10;keepalives_interval=5;"
                                        "keepalives_count=3;tcp_user_timeout=%2")
                             .arg(connectTimeoutS)
                             .arg(boundMs));
    // A connect that a stop may end first; Qt's own then finds the server that just answered.
    if (Stop) {
        const ServerReach reach = reachServer(Where, std::chrono::seconds(connectTimeoutS), Stop);
        if (reach.outcome == ServerReach::Stopped)
            return interrupted();
        if (reach.outcome == ServerReach::Unreachable)
            return {Status::CannotOpen,
                    Text::tr("%1: cannot connect: %2").arg(Where.display(), reach.reason)};
    }
    if (!Db.open())
        return {Status::CannotOpen, Text::tr("%1: cannot connect: %2")
                                        .arg(Where.display(), Db.lastError().text().trimmed())};
    if (PGconn* connection = nativeHandle<PGconn>(Db, "pg_conn*"))
        Watch =
            std::make_unique<StatementWatch>(connection, std::chrono::milliseconds(boundMs), Stop);
    QSqlQuery query(Db);
    // A writer waits this long for another one's locks, then gives up; a statement that the
    // server itself takes longer for is ended there.
    Status status = run(query, QStringLiteral("SELECT set_config('lock_timeout', ?, false)"),
                        {QString::number(busyTimeoutMs)});
    if (status.ok())
        status = run(query, QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
                     {QString::number(boundMs)});
    return status;
}

void HistoryDatabase::watchSqliteWaits(int busyTimeoutMs) {
    sqlite3* connection = nativeHandle<sqlite3>(Db, "sqlite3*");
    if (!connection)
        return;
    Waits = std::make_unique<SqliteWaits>(SqliteWaits{Stop, busyTimeoutMs});
    // In place of SQLite's own busy time-out, which a signal could not end.
    sqlite3_busy_handler(connection, onBusy, Waits.get());
    sqlite3_progress_handler(connection, progressSteps, onProgress, Waits.get());
}

Status HistoryDatabase::interrupted() const {
    return {Status::Interrupted, Text::tr("%1: interrupted by a signal").arg(Where.display())};
}

Status HistoryDatabase::beginWrite() {
    QSqlQuery query(Db);
    return run(query, isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

Status HistoryDatabase::commit() {
    QSqlQuery query(Db);
    Status status = run(query, QStringLiteral("COMMIT"));
    if (!status.ok())
        rollback();
    return status;
}

void HistoryDatabase::rollback() {
    QSqlQuery query(Db);
    query.exec(QStringLiteral("ROLLBACK"));
}

Status HistoryDatabase::run(QSqlQuery& query, const QString& sql,
                            std::initializer_list<QVariant> values) {
    // PostgreSQL prepares only queries and data changes, never BEGIN or CREATE.
    if (values.size() == 0)
        return watched(query, sql, [&] { return query.exec(sql); });
    if (Status status = prepare(query, sql); !status.ok())
        return status;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return execute(query);
}

Status HistoryDatabase::prepare(QSqlQuery& query, const QString& sql) {
    return watched(query, sql, [&] { return query.prepare(sql); });
}

Status HistoryDatabase::execute(QSqlQuery& query) {
    return watched(query, query.lastQuery(), [&] { return query.exec(); });
}

template <typename Call>
Status HistoryDatabase::watched(QSqlQuery& query, const QString& sql, Call call) {
    if (stopped())
        return interrupted();
    if (Watch)
        Watch->started();
    const bool done = call();
    if (Watch)
        Watch->finished();
    return done ? Status::success() : failure(query.lastError(), sql);
}

Status HistoryDatabase::failure(const QSqlError& error, const QString& doing) const {
    if (stopped())
        return interrupted();
    if (Watch && Watch->timedOut())
        return {Status::Failed,
                Text::tr("%1: the server did not answer within %2 s; nothing of this "
                         "write is kept (ZIDAVE_HISTORY_TIMEOUT sets the bound)")
                    .arg(Where.display(), QString::number(answerBoundMs() / 1000))};
    if (isLockError(error, isPostgres()))
        return {Status::Locked, Text::tr("%1: the history is locked by another writer; "
                                         "try again later (%2)")
                                    .arg(Where.display(), error.text().trimmed())};
    const QString reason = isPostgres() ? error.text().trimmed() : sqliteReason(error, Where.file);
    return {
        Status::Failed,
        QStringLiteral("%1: %2 (%3)").arg(Where.display(), reason, doing.simplified().left(60))};
}

} // namespace history
