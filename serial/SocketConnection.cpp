/*
 * Opens a non-blocking TCP socket to the first address of a host that accepts, then moves bytes
 * over it until the peer closes or an error ends the traffic. connect puts the socket in Fd only
 * once it is fully connected, so Fd is the whole state and -1 stands for no connection. receive
 * tries the socket first and waits only when nothing is there; sendAll repeats until the last byte
 * is handed to the kernel. A failed receive or sendAll leaves Fd open until close, the next
 * connect or the destructor.
 */
#include "SocketConnection.h"

#include "CancellableWait.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Micros = std::chrono::microseconds;

// A request of two bytes leaves at once on any connection that still works.
constexpr int SendTimeoutMs = 2000;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool SocketConnection::connect(const NetworkPort& port, int cancelFd, QString& error) {
    // Leaves Fd at -1, so that a negative Fd after the loop below means that no address worked.
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = port.host.toUtf8();
    const QByteArray service = QByteArray::number(port.port);
    if (const int failure = ::getaddrinfo(host.constData(), service.constData(), &hints, &found)) {
        error = QString::fromLocal8Bit(::gai_strerror(failure));
        return false;
    }
    // One deadline serves all addresses: if the first refuses after 3 s, the second has 2 s left.
    // The name lookup above comes before it and is not counted.
    const auto deadline = std::chrono::steady_clock::now() + ConnectTimeout;
    QString reason;
    for (addrinfo* address = found; address; address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            reason = systemReason(errno);
            continue;
        }
        int connected = ::connect(fd, address->ai_addr, address->ai_addrlen);
        int failure = connected == 0 ? 0 : errno;
        if (failure == EINPROGRESS) {
            short revents = 0;
            const auto left =
                std::chrono::duration_cast<Micros>(deadline - std::chrono::steady_clock::now());
            switch (serial::waitForEvents(fd, POLLOUT, left, cancelFd, revents)) {
            case serial::WaitResult::Cancelled:
                ::close(fd);
                ::freeaddrinfo(found);
                error = QStringLiteral("cancelled while connecting");
                return false;
            case serial::WaitResult::TimedOut:
                failure = ETIMEDOUT;
                break;
            case serial::WaitResult::Ready: {
                // A writable socket only says that the attempt has ended. SO_ERROR says how, and
                // replaces the EINPROGRESS in failure with 0 for connected or the real error.
                socklen_t length = sizeof failure;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0)
                    failure = errno;
                break;
            }
            }
        }
        if (failure == 0) {
            // The request is two bytes: send it at once rather than wait for more.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            Fd = fd;
            break;
        }
        ::close(fd);
        reason = failure == ETIMEDOUT ? QStringLiteral("no answer within %1 s (unreachable)")
                                            .arg(ConnectTimeout.count() / 1000)
                                      : systemReason(failure).toLower();
        // A wait that timed out has used up the shared deadline, so later addresses would have no
        // time left. Other failures go on to the next address.
        if (failure == ETIMEDOUT)
            break;
    }
    ::freeaddrinfo(found);
    // With several addresses the reason reported is that of the last one tried.
    if (Fd < 0) {
        error = reason;
        return false;
    }
    return true;
}

void SocketConnection::close() {
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
}

int SocketConnection::receive(uint8_t* destination, int maxBytes, Micros timeout, int cancelFd) {
    if (Fd < 0)
        return -1;
    // Waits once at most: an interrupted recv is retried without a wait, and a socket that gives
    // nothing after the wait returns 0. A timeout of zero only takes what is already there.
    for (bool waited = false;;) {
        const ssize_t n = ::recv(Fd, destination, size_t(maxBytes), MSG_DONTWAIT);
        if (n > 0) {
            // A converter that holds its next small answer until this one is acknowledged
            // (Nagle) would otherwise wait for the kernel's delayed acknowledgement, 40 ms. The
            // kernel leaves quick acknowledgement again on its own, so it is asked for anew.
            const int on = 1;
            ::setsockopt(Fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            return int(n);
        }
        if (n == 0)
            return -1; // the converter closed its end
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        if (waited || timeout.count() <= 0)
            return 0;
        short revents = 0;
        if (serial::waitForEvents(Fd, POLLIN, timeout, cancelFd, revents) !=
            serial::WaitResult::Ready)
            return 0;
        waited = true;
    }
}

bool SocketConnection::sendAll(const uint8_t* source, int count) {
    int done = 0;
    while (done < count) {
        // MSG_NOSIGNAL makes a broken connection return an error here; a plain send would raise
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(Fd, source + done, size_t(count - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // The send buffer is full. The time limit starts anew at each such wait, so a slow peer
        // that keeps taking bytes is not cut off.
        pollfd out{Fd, POLLOUT, 0};
        if (::poll(&out, 1, SendTimeoutMs) <= 0 || !(out.revents & POLLOUT))
            return false;
    }
    return true;
}
