#include "HeldHistory.h"

#include <QSqlQuery>

namespace testhistory {

HeldHistory::HeldHistory(const history::Location& where) {
    const bool server = where.engine == history::Location::Postgres;
    Db = QSqlDatabase::addDatabase(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                   Name);
    if (server) {
        Db.setHostName(where.host);
        if (where.port != 0)
            Db.setPort(where.port);
        Db.setUserName(where.user);
        Db.setDatabaseName(where.database);
    } else {
        Db.setDatabaseName(where.file);
    }
    if (!Db.open())
        return;
    QSqlQuery query(Db);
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
    if (!Db.isValid())
        return;
    Db.close(); // the transaction and the lock end with the connection
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

} // namespace testhistory
