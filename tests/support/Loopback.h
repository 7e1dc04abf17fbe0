#pragma once
// 127.0.0.1 for the private servers of the tests.

#include <cstdint>
#include <netinet/in.h>

namespace testsupport {

sockaddr_in loopbackAddress(uint16_t port);
// A TCP port of 127.0.0.1 that nothing listens on right now.
uint16_t freePort();
// Whether something takes connections on the port.
bool listening(uint16_t port);

} // namespace testsupport
