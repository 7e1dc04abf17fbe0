// Names of ports behind a converter: what they parse to, and how the device row shows them
// without connecting.
#include "serial/NetworkPort.h"
#include "serial/SerialDevices.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

// Each row is judged twice, by the parser and by the device check, so a name accepted by one and
// refused by the other fails.
struct NameCase {
    const char* name;
    const char* text;
    bool valid;
    const char* shown; // valid: the port as written back; else a part of the reason
};

class NetworkPortName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NetworkPortName, ParsesOrSaysWhy) {
    const NameCase& c = GetParam();
    QString error;
    const auto port = parseNetworkPort(QString::fromUtf8(c.text), error);
    // An assertion rather than an expectation: a row that should be valid but did not parse stops
    // here, before the empty optional is dereferenced below.
    ASSERT_EQ(port.has_value(), c.valid) << error.toStdString();
    if (c.valid) {
        EXPECT_EQ(port->text().toStdString(), c.shown);
    } else {
        // Only a telling part of the reason is matched, so the rest of the wording may change
        // without touching the table.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.shown))) << error.toStdString();
    }
    const devices::DeviceCheck check = devices::checkDevice(QString::fromUtf8(c.text));
    EXPECT_EQ(check.state,
              c.valid ? devices::DeviceState::Network : devices::DeviceState::Unusable);
    if (c.valid) {
        EXPECT_EQ(devices::deviceStatusText(check).toStdString(),
                  "Сетевой порт " + std::string(c.shown) + ": связь проверяется при чтении");
    }
}

// Ports 0 and 65536 lie just outside the range on either side. The two fd00::7 rows differ only in
// the brackets, without which the address's own colons run into the one before the port.
INSTANTIATE_TEST_SUITE_P(
    Names, NetworkPortName,
    ::testing::Values(NameCase{"raw", "tcp://10.0.0.7:4001", true, "tcp://10.0.0.7:4001"},
                      NameCase{"telnet_any_case", "RFC2217://conv-1.example:2001/", true,
                               "rfc2217://conv-1.example:2001"},
                      NameCase{"ipv6", "tcp://[fd00::7]:4001", true, "tcp://[fd00::7]:4001"},
                      NameCase{"ipv6_without_brackets", "tcp://fd00::7:4001", false, "brackets"},
                      NameCase{"unknown_scheme", "udp://10.0.0.7:4001", false,
                               "unknown scheme \"udp\""},
                      NameCase{"no_port", "tcp://10.0.0.7", false, "port number is missing"},
                      NameCase{"port_zero", "tcp://10.0.0.7:0", false, "1 to 65535"},
                      NameCase{"port_too_big", "tcp://10.0.0.7:65536", false, "1 to 65535"},
                      NameCase{"no_host", "rfc2217://:4001", false, "host is missing"},
                      NameCase{"user_in_host", "tcp://me@10.0.0.7:4001", false, "not a host name"}),
    named::CaseName{});

TEST(NetworkPortName, IsNeverTakenForADevicePath) {
    EXPECT_TRUE(looksLikeNetworkPort(QStringLiteral("tcp://x:1")));
    EXPECT_FALSE(looksLikeNetworkPort(QStringLiteral("/dev/ttyUSB0")));
    // A device path may hold "://" further on, so finding it somewhere in the text is not enough
    // to make a network port.
    EXPECT_FALSE(looksLikeNetworkPort(QStringLiteral("/dev/serial/by-id/usb-a://b")));
    EXPECT_FALSE(looksLikeNetworkPort(QStringLiteral("COM1")));
}

} // namespace
