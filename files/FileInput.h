#pragma once
// The one way the program reads a file: the open never waits (a FIFO without a writer, a
// device), the node is looked at before the first read, and no more than a bound is read,
// so a huge or endless input is refused instead of filling the memory.

#include <QByteArray>
#include <QString>

namespace files {

enum class ReadStatus { Read, Missing, NoPermission, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes;
    // Missing, NoPermission, Failed: the system's reason; TooLarge: the size and the bound.
    QString reason;
};

ReadResult readFile(const QString& path, qint64 maxBytes);
// An open descriptor, standard input for instance, by the same rules.
ReadResult readDescriptor(int fd, qint64 maxBytes);

} // namespace files
