#pragma once
// A private PostgreSQL server for the tests: initdb and pg_ctl of the Debian package, a data
// folder and a Unix socket in a temporary folder, no TCP, trust only over that socket (no
// password exists). As root the server runs as "nobody", since PostgreSQL refuses root.
// One server per program, started on first use; shutdown() stops and removes it.

#include "history/HistoryLocation.h"

#include <QString>

namespace testhistory {

class PostgresServer {
public:
    // The running server, or nullptr with the reason why none can run on this machine.
    static PostgresServer* instance(QString& whyNot);
    // Stops the server and removes its folder; call it while Qt is still there.
    static void shutdown();

    // A new, empty database on the server, as a history location.
    bool createDatabase(history::Location& location, QString& error);

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

private:
    PostgresServer() = default;
    bool start(QString& error);
    void stop();
    // The program of the server package, run as the server's user.
    bool runServerProgram(const QString& program, const QStringList& arguments, QString& output);

    QString BinFolder;
    QString Folder; // socket and data
    QString RunAs;  // empty: the current user
    int NextDatabase = 0;
    bool Running = false;
};

} // namespace testhistory
