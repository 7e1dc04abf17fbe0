#pragma once
// Nodes that are not regular files, made in a test's own folder: character devices, FIFOs
// with a reader, sockets.

#include <QByteArray>
#include <QString>
#include <string>
#include <sys/types.h>
#include <thread>

namespace testsupport {

// A character device with the numbers of /dev/null (minor 3) or /dev/full (minor 7). Empty,
// with the reason in why, where the machine does not allow one (no mknod, a nodev mount).
QString makeCharacterNode(const QString& path, unsigned minor, std::string& why);

// A bound Unix socket's node; false if it could not be made.
bool makeSocketNode(const QString& path);

// The type bits of what path names (S_IFCHR, ...), after the links or of the link itself; 0
// when there is nothing.
mode_t fileType(const QString& path, bool followLinks = true);

// Reads a FIFO from before its writer opens it until the writer closes it, for ten seconds
// at most, on a thread of its own.
class FifoReader {
public:
    explicit FifoReader(const QString& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Waits for the end and gives what was read.
    QByteArray finish();

private:
    void run();

    int Fd;
    QByteArray Bytes;
    std::thread Thread;
};

} // namespace testsupport
