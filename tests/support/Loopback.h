#pragma once
// 127.0.0.1 for the private servers of the tests.

#include <cstdint>
#include <netinet/in.h>

namespace testsupport {

sockaddr_in loopbackAddress(uint16_t port);

// A TCP port of 127.0.0.1 that nothing listens on and that the kernel gives to no other
// socket while this lives: a socket bound to it that never listens. Suites run side by side,
// and a port that was only free a moment ago may go to another suite's server, whose clients
// then meet this suite's (and the reverse). A server that binds with SO_REUSEADDR, as ser2net
// does, may still listen on it; a connection to it before then is refused.
class ReservedPort {
public:
    ReservedPort();
    ~ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    // 0 if the machine had none to give.
    uint16_t number() const { return Port; }

private:
    int Fd = -1;
    uint16_t Port = 0;
};

// Whether something takes connections on the port.
bool listening(uint16_t port);

} // namespace testsupport
