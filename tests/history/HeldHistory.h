#pragma once
// Another program holding the history so that even its readers wait, until release(): an
// SQLite file in exclusive locking mode, or on a server the history's tables locked in a
// transaction.

#include "history/HistoryLocation.h"

#include <QSqlDatabase>

namespace testhistory {

// A connection of another program to the history's database, under the connection name given.
QSqlDatabase plainConnection(const history::Location& where, const QString& name);
// The first value of a statement run through such a connection; empty when it fails or
// gives no row.
QString plainValue(const history::Location& where, const QString& sql);

class HeldHistory {
public:
    explicit HeldHistory(const history::Location& where);
    ~HeldHistory();
    HeldHistory(const HeldHistory&) = delete;
    HeldHistory& operator=(const HeldHistory&) = delete;

    void release();

    bool held = false;

private:
    const QString Name = QStringLiteral("another-program");
    QSqlDatabase Db;
};

} // namespace testhistory
