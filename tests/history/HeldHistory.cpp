/*
 * Opens a history's database through a Qt connection of its own, beside the ones the history code
 * makes, to read one value or to lock everybody else out. Both uses build the connection from the
 * same location and differ in how long it lives: one call, or until release. Qt keeps connections
 * by name, so each use drops its handles before it removes the name.
 */
#include "HeldHistory.h"

#include <QSqlQuery>

namespace testhistory {

// Returned unopened; the caller opens it and later removes the name.
QSqlDatabase plainConnection(const history::Location& where, const QString& name) {
    const bool server = where.engine == history::Location::Postgres;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (server) {
        db.setHostName(where.host);
        if (where.port != 0)
            db.setPort(where.port);
        db.setUserName(where.user);
        db.setDatabaseName(where.database);
    } else {
        db.setDatabaseName(where.file);
    }
    return db;
}

QString plainValue(const history::Location& where, const QString& sql) {
    const QString name = QStringLiteral("plain-value");
    QString value;
    {
        // The block ends the query and the handle before the name is removed.
        QSqlDatabase db = plainConnection(where, name);
        QSqlQuery query(db);
        if (db.open() && query.exec(sql) && query.next())
            value = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

HeldHistory::HeldHistory(const history::Location& where) {
    const bool server = where.engine == history::Location::Postgres;
    Db = plainConnection(where, Name);
    if (!Db.open())
        return;
    QSqlQuery query(Db);
    // The chain stops at the first failure and leaves held false. In SQLite's WAL mode BEGIN
    // EXCLUSIVE alone still lets readers in, so the locking mode is set first.
    held = server ? query.exec(QStringLiteral("BEGIN")) &&
                        query.exec(QStringLiteral("LOCK TABLE schema_version, devices, reads, "
                                                  "events IN ACCESS EXCLUSIVE MODE"))
                  : query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
                        query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

HeldHistory::~HeldHistory() {
    release();
}

void HeldHistory::release() {
    // Makes a second call, such as the destructor's, do nothing.
    if (!Db.isValid())
        return;
    Db.close(); // the transaction and the lock end with the connection
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

} // namespace testhistory
