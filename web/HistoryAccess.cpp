#include "HistoryAccess.h"

#include <memory>

namespace web {

namespace {

thread_local std::unique_ptr<history::HistoryDatabase> threadConnection;

} // namespace

history::Status HistoryAccess::openReadOnly(history::HistoryDatabase& database) const {
    history::Status status = database.open(Where, history::HistoryDatabase::Mode::Read);
    if (!status.ok())
        return status;
    // Whatever a request makes of a query, the connection cannot change the history: SQLite is
    // opened read-only by the history itself, a PostgreSQL session is made so here.
    if (!database.isPostgres())
        return status;
    QSqlQuery query(database.connection());
    status = database.run(query, QStringLiteral("SET default_transaction_read_only = on"));
    if (!status.ok())
        database.close();
    return status;
}

history::HistoryDatabase* HistoryAccess::connection(history::Status& status) const {
    if (threadConnection && threadConnection->location().display() != Where.display())
        threadConnection.reset();
    if (!threadConnection) {
        auto database = std::make_unique<history::HistoryDatabase>();
        status = openReadOnly(*database);
        if (!status.ok())
            return nullptr;
        threadConnection = std::move(database);
    }
    status = history::Status::success();
    return threadConnection.get();
}

void HistoryAccess::reset() const {
    threadConnection.reset();
}

history::Status HistoryAccess::check() const {
    history::HistoryDatabase database;
    return openReadOnly(database);
}

} // namespace web
