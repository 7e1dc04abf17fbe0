// The fleet file: what a good one holds, and every refusal naming its line and key.
#include "fleet/FleetFile.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using named::PrintTo;

TEST(FleetFile, HoldsEachMonitorWithItsSettings) {
    // One text for many forms the parser has to accept: a byte order mark, CRLF and LF line ends,
    // an empty line, both comment signs, a key with a capital letter, an equals sign with and
    // without spaces, and a last line without a line end.
    const QByteArray content = "\xEF\xBB\xBF# Three monitors\r\n"
                               "[ПС Северная]\r\n"
                               "port = /dev/ttyUSB0\r\n"
                               "every = 1d\r\n"
                               "\n"
                               "; behind a converter\n"
                               "[ПС Южная]\n"
                               "Port = rfc2217://10.0.0.7:4001\n"
                               "address = 7\n"
                               "kinds = settings, daily, daily\n"
                               "every = 12h\n"
                               "time-limit = 2m30s\n"
                               "retries = 0\n"
                               "baud = 9600\n"
                               "parity = even\n"
                               "stop-bits = 2\n"
                               "line-control = 0\n"
                               "wait-ms = 250\n"
                               "[ ПС Восточная ]\n"
                               "port=COM2\n"
                               "every=1d12h";
    QString error;
    const auto fleet = fleet::parseFleet(content, error);
    ASSERT_TRUE(fleet) << error.toStdString();
    ASSERT_EQ(fleet->monitors.size(), 3u);
    fleet::Monitor north;
    north.name = QStringLiteral("ПС Северная");
    // Lines count from 1 and the comment is the first; the byte order mark before it adds no line.
    north.line = 2;
    north.port = QStringLiteral("/dev/ttyUSB0");
    north.every = 24h;
    // Compares the whole monitor. The fields not set above keep their defaults in north, so this
    // also proves that keys missing from the section leave the defaults alone.
    EXPECT_EQ(fleet->monitors[0], north);
    const fleet::Monitor& south = fleet->monitors[1];
    EXPECT_EQ(south.port, QStringLiteral("rfc2217://10.0.0.7:4001"));
    EXPECT_EQ(south.address, 7);
    // Three words in the list but two codes here: the second daily is dropped.
    EXPECT_EQ(south.kinds, (std::vector<uint8_t>{4, 3}));
    EXPECT_EQ(south.every, 12h);
    // 2m30s is 2 * 60 + 30 = 150 seconds.
    EXPECT_EQ(south.timeLimit, 150s);
    EXPECT_EQ(south.retries, 0);
    // In the order of the section's keys: baud, parity, stop bits, line control, wait. The first 2
    // is the code for even parity, the second the number of stop bits.
    EXPECT_EQ(south.settings, (fleet::LineSettings{9600, 2, 2, 0, 250}));
    // The spaces inside the brackets are not part of the name.
    EXPECT_EQ(fleet->monitors[2].name, QStringLiteral("ПС Восточная"));
    // 24 + 12 hours, read from the last line, which has no line end.
    EXPECT_EQ(fleet->monitors[2].every, 36h);
}

struct RefusedCase {
    const char* name;
    const char* content;
    const char* error;
};

class FleetFileRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(FleetFileRefusal, NamesTheLineAndTheKey) {
    QString error;
    // The content is passed as a plain C string, so a case cannot hold a zero byte: the text would
    // end there.
    EXPECT_FALSE(fleet::parseFleet(GetParam().content, error));
    // Compares the full message, so a new key or kind in the program's lists, or any change of
    // wording, has to be made in the cases below as well.
    EXPECT_EQ(error.toStdString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FleetFileRefusal,
    testing::Values(
        RefusedCase{"unknown_key", "[A]\nport = COM1\nevery = 1d\nspeed = 9600\n",
                    "line 4: speed: unknown key; known: port, address, kinds, every, time-limit, "
                    "retries, baud, parity, stop-bits, line-control, wait-ms"},
        RefusedCase{"key_before_section", "port = COM1\n[A]\n",
                    "line 1: port: comes before the first [NAME] section"},
        RefusedCase{"key_twice", "[A]\nport = COM1\nport = COM2\n",
                    "line 3: port: given twice for [A]"},
        RefusedCase{"name_twice", "[A]\nport = COM1\nevery = 1d\n[A]\n",
                    "line 4: the monitor [A] is named twice"},
        RefusedCase{"no_port", "[A]\nevery = 1d\n[B]\nport = COM1\nevery = 1d\n",
                    "line 1: [A] names no port (port = ...)"},
        RefusedCase{"no_every", "[A]\nport = COM1\n",
                    "line 1: [A] says not how often (every = 1d, 12h, ...)"},
        RefusedCase{"bad_interval", "[A]\nport = COM1\nevery = 1w\n",
                    "line 3: every: \"1w\": expected a time such as 1d, 12h, 30m or 90s (at most "
                    "366d)"},
        RefusedCase{"units_out_of_order", "[A]\nport = COM1\nevery = 30m1h\n",
                    "line 3: every: \"30m1h\": expected a time such as 1d, 12h, 30m or 90s (at "
                    "most 366d)"},
        RefusedCase{"bad_network_port", "[A]\nport = tcp://10.0.0.7\n",
                    "line 2: port: the port number is missing (HOST:PORT)"},
        RefusedCase{"bad_port", "[A]\nport = ttyUSB0\n",
                    "line 2: port: \"ttyUSB0\" is not a device path, COM1..COM4, "
                    "tcp://HOST:PORT or rfc2217://HOST:PORT"},
        RefusedCase{"bad_address", "[A]\naddress = 256\n",
                    "line 2: address: \"256\" is not an address 1..255"},
        RefusedCase{"bad_kind", "[A]\nkinds = daily, weekly\n",
                    "line 2: kinds: \"weekly\": expected all, or a list of settings, daily, "
                    "dips, excursions, excursion-values"},
        RefusedCase{"bad_parity", "[A]\nparity = EVEN\n",
                    "line 2: parity: \"EVEN\": expected none, odd, even, mark or space"},
        RefusedCase{"not_utf8", "[A]\nport = /dev/tty\xff\n", "line 2: not UTF-8 text"},
        RefusedCase{"not_a_line", "[A]\nport /dev/ttyS0\n",
                    "line 2: expected [NAME], KEY = VALUE or a comment"},
        RefusedCase{"empty", "# nothing yet\n",
                    "holds no monitor: add a section [NAME] with port and every"}),
    named::CaseName{});

TEST(FleetInterval, ReadsAndWritesTheSameUnits) {
    EXPECT_EQ(fleet::parseInterval(u"90s"), 90s);
    // Units add up from the largest to the smallest: 24 h + 12 h = 36 h.
    EXPECT_EQ(fleet::parseInterval(u"1d12h"), 36h);
    // Refused in turn: an interval of zero, one day more than the limit of 366, a number without
    // its unit, and a unit given twice.
    EXPECT_FALSE(fleet::parseInterval(u"0h"));
    EXPECT_FALSE(fleet::parseInterval(u"367d"));
    EXPECT_FALSE(fleet::parseInterval(u"12"));
    EXPECT_FALSE(fleet::parseInterval(u"1h1h"));
    // 36 h + 90 s is 129690 s: one day leaves 43290, twelve hours leave 90, and those are 1m30s.
    EXPECT_EQ(fleet::intervalText(36h + 90s), QStringLiteral("1d12h1m30s"));
}

TEST(FleetFile, ALoadSaysWhichFileCannotBeRead) {
    QString error;
    EXPECT_FALSE(fleet::loadFleet(QStringLiteral("/nonexistent/fleet.ini"), error));
    // Only the start is fixed, the path followed by a colon; the words after it are left open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("/nonexistent/fleet.ini: ")))
        << error.toStdString();
}

} // namespace
