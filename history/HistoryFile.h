#pragma once
// The SQLite file of the history on disk: made private when the program creates it, checked
// for damage before SQLite reads it, and named for a read-only open that writes nothing.

#include <QString>

namespace history {

// Creates the folders that are missing (0700) and the file when it is missing (0600), whatever
// the umask, as the data of one user. Existing folders and files keep their modes, so that a
// history shared with a group stays shared. Empty, or the reason it failed.
QString createPrivately(const QString& file);

// Empty when the file may be an SQLite database of the size its header gives (an empty file is
// a new one), else the reason: "not a history database: ..." or "the history is damaged: ...".
QString fileProblem(const QString& file);

// Gives the write-ahead log and its index beside the file the file's mode, as SQLite does when
// it makes them: a file made readable to a group later has readable companions after the next
// write.
void matchCompanionModes(const QString& file);

// How a reader names the file so that it needs to write nothing beside it. With a write-ahead
// log beside the file, SQLite reads the log through its index even where the reader may not
// write them. Without one, every change is in the file itself, and it is opened as immutable:
// a reader that may not write the folder could not make the log's index.
struct ReadOnlyName {
    QString databaseName;
    bool uri = false;
};
ReadOnlyName readOnlyName(const QString& file);

} // namespace history
