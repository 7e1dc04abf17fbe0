/*
 * Makes device and socket nodes, tells the type of what a path names, and drains a FIFO on a
 * background thread. FifoReader shares its descriptor and bytes with that thread without a lock,
 * which works because finish joins the thread before it touches either.
 */
#include "tests/support/FileNodes.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

QString makeCharacterNode(const QString& path, unsigned minor, std::string& why) {
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        why = std::string("mknod: ") + std::strerror(errno);
        return {};
    }
    // mknod can succeed on a mount that refuses to open devices, so the node is also tried.
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        why = std::string("the temporary folder does not allow device nodes: ") +
              std::strerror(errno);
        return {};
    }
    ::close(fd);
    return path;
}

bool makeSocketNode(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused as well, to leave room for the terminating zero: with a sun_path of 108
    // bytes, a name of 107 fits.
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the node stays
    return bound;
}

mode_t fileType(const QString& path, bool followLinks) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int result =
        followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    return result == 0 ? (info.st_mode & S_IFMT) : 0;
}

// The non-blocking open returns without waiting for a writer. Thread is the last member, so Fd and
// Bytes are ready before run uses them.
FifoReader::FifoReader(const QString& path)
    : Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK)),
      Thread([this] { run(); }) {}

FifoReader::~FifoReader() {
    finish();
}

// May be called again, as the destructor does: the thread is then no longer joinable, Fd is -1 and
// the same bytes come back.
QByteArray FifoReader::finish() {
    if (Thread.joinable())
        Thread.join();
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    return Bytes;
}

void FifoReader::run() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Fd >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{Fd, POLLIN, 0};
        ::poll(&p, 1, 50);
        char buffer[65536];
        // A result of 0 means that no writer has the FIFO open; only after some bytes does it
        // count as the end.
        const ssize_t n = ::read(Fd, buffer, sizeof buffer);
        if (n > 0)
            Bytes.append(buffer, n);
        else if (n == 0 && !Bytes.isEmpty())
            return; // the writer has closed its end
        else
            ::usleep(5000); // no writer yet
    }
}

} // namespace testsupport
