#pragma once
// Where the history lives: an SQLite file (the default, or --db FILE) or a PostgreSQL server
// (--db postgresql://USER@HOST[:PORT]/NAME). The URL carries no password: libpq takes it from
// PGPASSWORD or ~/.pgpass.

#include <QString>
#include <optional>

namespace history {

struct Location {
    enum Engine { Sqlite, Postgres };
    Engine engine = Sqlite;
    QString file; // Sqlite
    QString user; // Postgres; empty is libpq's default
    QString host; // a name, an address, or a socket folder (percent-encoded in the URL)
    int port = 0; // 0 is libpq's default
    QString database;

    // For messages: the file, or the URL as given.
    QString display() const;
};

// $ZIDAVE_HISTORY_DB if set, else $XDG_DATA_HOME/ro-zidave/history.sqlite (~/.local/share).
QString defaultLocationText();

// An empty text is the default. nullopt with the reason in error for a malformed URL, one
// with a password, or a file name that is empty.
std::optional<Location> parseLocation(const QString& text, QString& error);

} // namespace history
