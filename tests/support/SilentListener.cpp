/*
 * Opens a loopback socket that listens and never accepts. For DropsConnections the constructor
 * then connects to it from fillers of its own until one stays pending, which shows that the kernel
 * now ignores further attempts, and only then sets Ready. The listener and the fillers stay open
 * until the destructor.
 */
#include "tests/support/SilentListener.h"

#include "tests/support/Loopback.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// A filler whose connect is still pending after this long is one the kernel dropped.
constexpr int DroppedAfterMs = 100;
constexpr int MaxFillers = 4;
constexpr int TakenConnections = 16;

QString systemProblem(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SilentListener::SilentListener(Kind kind) {
    Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(0);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // Room for every connection a test makes, or a queue of one that the second fills.
    const int backlog = kind == Kind::TakesConnections ? TakenConnections : 0;
    // The address asks for port 0, so the kernel picks a free one and getsockname reads back
    // which.
    if (Fd < 0 || ::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(Fd, backlog) != 0 ||
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        Problem = systemProblem("listener");
        return;
    }
    Port = ntohs(bound.sin_port);
    if (kind == Kind::TakesConnections) {
        Ready = true;
        return;
    }
    const sockaddr_in target = loopbackAddress(Port);
    // A filler that connects has used up room in the queue, so another is tried; MaxFillers ends
    // the loop on a kernel that keeps taking them.
    while (Fillers.size() < MaxFillers) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        Fillers.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
            continue;
        // A non-blocking connect reports EINPROGRESS while the handshake is under way; another
        // error is a real failure.
        if (errno != EINPROGRESS) {
            Problem = systemProblem("filler");
            return;
        }
        pollfd out{fd, POLLOUT, 0};
        // A result of 0 is a timeout: the socket did not become writable in 100 ms, so nothing has
        // answered its connect.
        if (::poll(&out, 1, DroppedAfterMs) == 0) {
            Ready = true;
            return;
        }
    }
    Problem = QStringLiteral("the kernel kept taking connections beyond a full queue");
}

SilentListener::~SilentListener() {
    for (const int fd : Fillers)
        ::close(fd);
    if (Fd >= 0)
        ::close(Fd);
}

} // namespace testsupport
