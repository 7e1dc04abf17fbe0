// The ports that the tests' private servers are given, while suites run side by side.
#include "tests/support/Loopback.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The kernel's choice of port for a socket bound to port 0, as another suite's server makes it.
uint16_t portTheKernelChooses() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A hundred held ports among the some 14 000 the kernel picks from at random: a port that was
// only free when it was handed out would come up again about fourteen times in 2000 choices.
TEST(ReservedPort, IsChosenForNoOtherSocketWhileItIsHeld) {
    std::vector<std::unique_ptr<ReservedPort>> held;
    std::set<uint16_t> numbers;
    for (int i = 0; i < 100; ++i) {
        held.push_back(std::make_unique<ReservedPort>());
        ASSERT_NE(held.back()->number(), 0);
        numbers.insert(held.back()->number());
    }
    EXPECT_EQ(numbers.size(), held.size());
    int chosenAgain = 0;
    for (int i = 0; i < 2000; ++i)
        chosenAgain += numbers.count(portTheKernelChooses()) ? 1 : 0;
    EXPECT_EQ(chosenAgain, 0);
}

TEST(ReservedPort, RefusesConnectionsAndTakesAServerThatReusesTheAddress) {
    const ReservedPort port;
    ASSERT_NE(port.number(), 0);
    EXPECT_FALSE(listening(port.number()));
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ASSERT_EQ(::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    const sockaddr_in address = loopbackAddress(port.number());
    EXPECT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(server, 1), 0);
    EXPECT_TRUE(listening(port.number()));
    ::close(server);
}

} // namespace
} // namespace testsupport
