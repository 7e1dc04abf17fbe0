#include "HistoryDatabase.h"

#include "HistorySchema.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace history {

namespace {

QString newConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("zidave-history-%1").arg(counter.fetch_add(1));
}

bool isLockError(const QSqlError& error, bool postgres) {
    const QString code = error.nativeErrorCode();
    if (postgres) // lock_not_available, deadlock_detected, serialization_failure
        return code == u"55P03" || code == u"40P01" || code == u"40001";
    // SQLITE_BUSY, SQLITE_LOCKED
    return code == u"5" || code == u"6" ||
           error.databaseText().contains(QStringLiteral("locked"), Qt::CaseInsensitive);
}

} // namespace

HistoryDatabase::~HistoryDatabase() {
    close();
}

void HistoryDatabase::close() {
    if (ConnectionName.isEmpty())
        return;
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(ConnectionName);
    ConnectionName.clear();
}

Status HistoryDatabase::open(const Location& location, Mode mode, int busyTimeoutMs) {
    close();
    Where = location;
    const QString driver = isPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return {Status::CannotOpen, QStringLiteral("%1: the Qt SQL driver %2 is not installed (%3)")
                                        .arg(location.display(), driver,
                                             isPostgres() ? QStringLiteral("libqt6sql6-psql")
                                                          : QStringLiteral("libqt6sql6-sqlite"))};
    ConnectionName = newConnectionName();
    Db = QSqlDatabase::addDatabase(driver, ConnectionName);
    Status status = isPostgres() ? openPostgres(busyTimeoutMs) : openSqlite(mode, busyTimeoutMs);
    if (status.ok())
        status = prepareSchema(*this, mode == Mode::Write);
    if (!status.ok())
        close();
    return status;
}

Status HistoryDatabase::openSqlite(Mode mode, int busyTimeoutMs) {
    const QFileInfo file(Where.file);
    if (mode == Mode::Read && !file.exists())
        return {Status::CannotOpen, QStringLiteral("%1: no history here yet").arg(Where.file)};
    if (mode == Mode::Write && !QDir().mkpath(file.absolutePath()))
        return {
            Status::CannotOpen,
            QStringLiteral("%1: cannot create the folder %2").arg(Where.file, file.absolutePath())};
    Db.setDatabaseName(Where.file);
    Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!Db.open())
        return {Status::CannotOpen, QStringLiteral("%1: cannot open the history: %2")
                                        .arg(Where.file, Db.lastError().text())};
    QSqlQuery query(Db);
    // A file that is not a database fails here, on its first read.
    // Pages read through a mapping rather than a system call each.
    query.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return {Status::CannotOpen, QStringLiteral("%1: not a history database: %2")
                                        .arg(Where.file, query.lastError().text())};
    return Status::success();
}

Status HistoryDatabase::openPostgres(int busyTimeoutMs) {
    Db.setHostName(Where.host);
    if (Where.port != 0)
        Db.setPort(Where.port);
    Db.setUserName(Where.user);
    Db.setDatabaseName(Where.database);
    Db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=zidave"));
    if (!Db.open())
        return {Status::CannotOpen, QStringLiteral("%1: cannot connect: %2")
                                        .arg(Where.display(), Db.lastError().text().trimmed())};
    QSqlQuery query(Db);
    // A writer waits this long for another one's locks, then gives up.
    return run(query, QStringLiteral("SELECT set_config('lock_timeout', ?, false)"),
               {QString::number(busyTimeoutMs)});
}

Status HistoryDatabase::beginWrite() {
    QSqlQuery query(Db);
    return run(query, isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

Status HistoryDatabase::commit() {
    QSqlQuery query(Db);
    const Status status = run(query, QStringLiteral("COMMIT"));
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
        return query.exec(sql) ? Status::success() : failure(query.lastError(), sql);
    if (!query.prepare(sql))
        return failure(query.lastError(), sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return execute(query);
}

Status HistoryDatabase::execute(QSqlQuery& query) {
    if (query.exec())
        return Status::success();
    return failure(query.lastError(), query.lastQuery());
}

Status HistoryDatabase::failure(const QSqlError& error, const QString& doing) const {
    if (isLockError(error, isPostgres()))
        return {Status::Locked, QStringLiteral("%1: the history is locked by another writer; "
                                               "try again later (%2)")
                                    .arg(Where.display(), error.text().trimmed())};
    return {Status::Failed,
            QStringLiteral("%1: %2 (%3)")
                .arg(Where.display(), error.text().trimmed(), doing.simplified().left(60))};
}

} // namespace history
