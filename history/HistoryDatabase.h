#pragma once
// One connection to the history, SQLite or PostgreSQL, with its schema checked (and created or
// migrated when opened for writing) before it is used.

#include "HistoryLocation.h"
#include "HistoryStatus.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <initializer_list>
#include <memory>

namespace history {

class StatementWatch;
struct SqliteWaits;

// How long a server may leave a statement unanswered: $ZIDAVE_HISTORY_TIMEOUT seconds (1..60),
// else 45.
int answerBoundMs();

class HistoryDatabase {
public:
    enum class Mode {
        Read,  // the database must exist already; nothing is created
        Write, // created with its folder when missing
    };
    static constexpr int DefaultBusyTimeoutMs = 30000;

    HistoryDatabase();
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // A flag that, once it rises, ends the statement that runs and every later one with
    // Status::Interrupted (a signal handler's flag; null for none). Set it before open.
    void stopWhen(const std::atomic<bool>* flag) { Stop = flag; }

    // How long a writer waits for another one before it gives up with Status::Locked.
    [[nodiscard]] Status open(const Location& location, Mode mode,
                              int busyTimeoutMs = DefaultBusyTimeoutMs);
    void close();

    const Location& location() const { return Where; }
    bool isPostgres() const { return Where.engine == Location::Postgres; }
    // The version of the tables, as opened: a reader may have an older one than the program's.
    int schemaVersion() const { return Version; }
    QSqlDatabase& connection() { return Db; }

    // A transaction that holds the write lock from its start (SQLite: BEGIN IMMEDIATE), so
    // that two writers never deadlock on the upgrade from reading to writing.
    [[nodiscard]] Status beginWrite();
    [[nodiscard]] Status commit();
    void rollback();

    // The statement with its values bound in order (as it stands when there are none).
    [[nodiscard]] Status run(QSqlQuery& query, const QString& sql,
                             std::initializer_list<QVariant> values = {});
    [[nodiscard]] Status execute(QSqlQuery& query);
    // A statement prepared (on a server a round trip of its own, watched as the others are).
    [[nodiscard]] Status prepare(QSqlQuery& query, const QString& sql);
    // The outcome of a failed statement, as a status.
    Status failure(const QSqlError& error, const QString& doing) const;

private:
    Status openSqlite(Mode mode, int busyTimeoutMs);
    Status openPostgres(int busyTimeoutMs);
    void watchSqliteWaits(int busyTimeoutMs);
    bool stopped() const { return Stop && Stop->load(); }
    // call() sends a statement to the database: refused once stopped, watched on a server.
    template <typename Call> Status watched(QSqlQuery& query, const QString& sql, Call call);
    Status interrupted() const;

    Location Where;
    int Version = 0;
    const std::atomic<bool>* Stop = nullptr;
    std::unique_ptr<StatementWatch> Watch; // PostgreSQL
    std::unique_ptr<SqliteWaits> Waits;    // SQLite
    QString ConnectionName;
    QSqlDatabase Db;
};

} // namespace history
