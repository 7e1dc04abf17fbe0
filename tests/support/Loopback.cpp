#include "tests/support/Loopback.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

sockaddr_in loopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

ReservedPort::ReservedPort() : Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Without it the server's own bind would fail on the port held here.
    const int on = 1;
    // Port 0 lets the kernel choose; getsockname then overwrites address with the choice. Port
    // keeps its 0 if a step of the chain fails.
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    if (Fd >= 0 && ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        ::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        Port = ntohs(address.sin_port);
}

ReservedPort::~ReservedPort() {
    if (Fd >= 0)
        ::close(Fd);
}

// The probe is a real connection, closed at once, so a listening server sees a client come and go.
bool listening(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace testsupport
