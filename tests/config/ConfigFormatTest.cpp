// The Config.ini format on its own: integers, key lookup, line ends, narrowing, the image.
#include "config/ConfigFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using config::Settings;

// The Cyrillic header lines in Windows-1251, spelled out byte for byte.
const QByteArray Title =
    QByteArray::fromHex("d4e0e9eb20ede0f1f2f0eee5ea20eaeeedf4e8e3f3f0e0f2eef0e0");
// The headings are held as hex so that their bytes do not depend on how this source is saved. The
// image tests compare them byte for byte, while parse gives the same settings with or without
// them.
const QByteArray PortSection = QByteArray::fromHex("cde0f1f2f0eee9eae820efeef0f2e0");
const QByteArray ProgramSection = QByteArray::fromHex("cde0f1f2f0eee9eae820eff0eee3f0e0ececfb");
const QByteArray Rule = "-----------------------------";

// Puts end after the last line too, so an empty entry yields a bare line end and an empty list
// yields no bytes at all.
QByteArray fileOf(const QByteArrayList& lines, const QByteArray& end = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + end;
    return bytes;
}

// Has to stay below the constants it uses: within one source file, globals are initialised in the
// order they are defined.
const QByteArray HeaderOnly = fileOf({Title, PortSection, Rule});

// The accepted form is leading spaces, one optional sign, an optional prefix ($, x or 0x, in
// either case), then digits up to the end of the text. The sign comes before the prefix, so "-$10"
// is -16 but "$-1" is nothing. Trailing blanks and tabs make the text invalid.
TEST(ConfigInteger, FollowsTheRuleOfTheFile) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    // The range is checked with the sign applied: "-$80000000" is exactly this minimum, while
    // "$80000000" is 2147483648, one above the maximum, and is refused rather than wrapped to a
    // negative number.
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    const struct {
        QByteArray text;
        // Empty means that the text is no integer, which keeps "" apart from a valid "0".
        std::optional<int32_t> expected;
    } cases[] = {
        {"9", 9},
        {"0", 0},
        {"007", 7},
        {"   9", 9},
        {"+7", 7},
        {"-7", -7},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0Xff", 255},
        {"-$10", -16},
        {"+0x10", 16},
        {"2147483647", max},
        {"-2147483648", min},
        {"$7FFFFFFF", max},
        {"-$80000000", min},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"9 ", std::nullopt},
        {"\t9", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$-1", std::nullopt},
        {"0x$1", std::nullopt},
        {"$g", std::nullopt},
        {"- 1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(config::parseInteger(c.text), c.expected);
    }
}

// CR LF counts as one end, but LF CR as two with an empty line between them. An end closes a line
// and does not open another, so "a\nb\n" is two lines and empty content is none.
TEST(ConfigLines, EndAtCrLfCrOrLf) {
    const struct {
        const char* name;
        QByteArray content;
        QByteArrayList expected;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines kept", "\r\n\r\nx", {"", "", "x"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::splitLines(c.content), c.expected);
    }
}

// The name is what stands before the first '=', compared as a whole without regard to case. The
// value comes back untouched, blanks included; skipping them is left to the integer rule.
TEST(ConfigLookup, FirstLineWhoseNameMatchesIgnoringCase) {
    const QByteArrayList lines{"; comment",    "portbaud= 9 ",  "PortBaud=3",
                               "WaitTime=a=b", "PortNomber =1", "Empty="};
    EXPECT_EQ(config::findValue(lines, "PortBaud"), QByteArray(" 9 "));
    // Only the first '=' splits the line, so later ones belong to the value.
    EXPECT_EQ(config::findValue(lines, "WaitTime"), QByteArray("a=b"));
    // A key with nothing after '=' is found and gives an empty value, unlike the missing keys
    // below, which give nullopt.
    EXPECT_EQ(config::findValue(lines, "Empty"), QByteArray(""));
    // The line reads "PortNomber =1"; the blank is part of its name, so the names differ.
    EXPECT_EQ(config::findValue(lines, "PortNomber"), std::nullopt);
    EXPECT_EQ(config::findValue(lines, "; comment"), std::nullopt);
}

// Starts from what parse returns for content without keys, so a row spells out only the fields its
// lines change. The parameter is a plain function pointer, which takes lambdas without captures
// only.
Settings defaultsWith(void (*change)(Settings&)) {
    Settings settings;
    change(settings);
    return settings;
}

// Follows each key through lookup, integer rule and narrowing. The first matching line decides
// even when its value is invalid: "PortBaud=abc" followed by "PortBaud=5" gives the default, not
// 5. A number outside 32 bits also gives the default: 4294967305 is 2^32 + 9 and must not turn
// into 9.
TEST(ConfigParse, GivesTheValueOrTheDefaultOfEachKey) {
    const struct {
        const char* name;
        QByteArray content;
        Settings expected;
    } cases[] = {
        {"header only", HeaderOnly, Settings{}},
        {"no header either", "", Settings{}},
        {"lower-case key found", fileOf({"portbaud=9"}),
         defaultsWith([](Settings& s) { s.baudIndex = 9; })},
        {"blank before = is part of the name", fileOf({"PortBaud =9"}), Settings{}},
        {"blank after = skipped", fileOf({"PortBaud= 9"}),
         defaultsWith([](Settings& s) { s.baudIndex = 9; })},
        {"blank after the digits invalid", fileOf({"PortBaud=9 "}), Settings{}},
        {"key twice: first wins", fileOf({"PortBaud=3", "PortBaud=5"}),
         defaultsWith([](Settings& s) { s.baudIndex = 3; })},
        {"invalid first line still wins", fileOf({"PortBaud=abc", "PortBaud=5"}), Settings{}},
        {"empty value", fileOf({"WaitTime="}), Settings{}},
        {"baud beyond the table kept for the driver", fileOf({"PortBaud=20"}),
         defaultsWith([](Settings& s) { s.baudIndex = 20; })},
        {"hexadecimal forms",
         fileOf({"PortNomber=$2", "PortBaud=xA", "PortStopBit=0x1", "PortParity=$4",
                 "TransmitControl=0X3", "WaitTime=$3E8"}),
         Settings{2, 10, 1, 4, 3, 1000, {}}},
        {"narrowed to the field", fileOf({"PortNomber=256", "WaitTime=70000"}),
         defaultsWith([](Settings& s) {
             // The field has 8 bits, so 256 keeps its low byte, 0. Narrowing is not an error and
             // does not bring back the default.
             s.portNumber = 0;
             // 70000 - 65536 = 4464, the low 16 bits.
             s.waitTime = 4464;
         })},
        {"negative narrowed", fileOf({"PortNomber=-1", "PortStopBit=-254", "WaitTime=-1"}),
         defaultsWith([](Settings& s) {
             // Negative numbers wrap the same way: -1 becomes 255 in 8 bits and 65535 in 16.
             s.portNumber = 255;
             // -254 + 256 = 2.
             s.stopBits = 2;
             s.waitTime = 65535;
         })},
        {"beyond 32 bits gives the default", fileOf({"PortBaud=4294967305", "WaitTime=$100000000"}),
         Settings{}},
        {"any order, comments, other sections",
         fileOf({"[x]", "WaitTime=1000", "; PortBaud=1", "TransmitControl=4", Title, "PortParity=1",
                 "PortStopBit=2", "PortBaud=8", "PortNomber=3", ProgramSection}),
         Settings{3, 8, 2, 1, 4, 1000, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::parse(c.content), c.expected);
    }
}

TEST(ConfigParse, ReadsTheSameWithEveryLineEnd) {
    const QByteArrayList lines{Title,
                               PortSection,
                               Rule,
                               "PortNomber=1",
                               "PortBaud=8",
                               "PortParity=1",
                               "PortStopBit=2",
                               "TransmitControl=3",
                               "WaitTime=1000",
                               "",
                               ProgramSection,
                               Rule,
                               "COM2=/dev/ttyUSB0"};
    // The members stand in another order than the lines: stop bits (2) come before parity (1).
    // COM2 is stored under 1, as ports count from zero.
    const Settings expected{1, 8, 2, 1, 3, 1000, {{1, "/dev/ttyUSB0"}}};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // Shown as hex because the ends themselves are invisible in a failure message; CR LF
        // appears as 0d0a.
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        EXPECT_EQ(config::parse(fileOf(lines, end)), expected);
        QByteArray withoutLastEnd = fileOf(lines, end);
        // Removes two bytes for CR LF and one for the others. The line left open is the COM2
        // mapping, so a parser that dropped an unfinished last line would lose it.
        withoutLastEnd.chop(qsizetype(qstrlen(end)));
        EXPECT_EQ(config::parse(withoutLastEnd), expected);
    }
}

// COMn is stored under n - 1, so COM1 to COM256 fill the range 0 to 255 exactly; COM257 would need
// 256, which does not fit the key. The number is written without leading zeros, hence COM01 is no
// port. Unlike numbers, paths keep their leading blank.
TEST(ConfigParse, MappingLinesNameAComPortAndAPath) {
    const struct {
        const char* name;
        QByteArray content;
        std::map<uint8_t, QString> expected;
    } cases[] = {
        {"COM3", fileOf({"COM3=/dev/ttyUSB0"}), {{2, "/dev/ttyUSB0"}}},
        {"any case", fileOf({"com1=/dev/a", "Com4=/dev/b"}), {{0, "/dev/a"}, {3, "/dev/b"}}},
        {"highest port", fileOf({"COM256=/dev/c"}), {{255, "/dev/c"}}},
        {"value as it stands", fileOf({"COM1= /dev/a b"}), {{0, " /dev/a b"}}},
        {"UTF-8 path",
         fileOf({"COM1=/dev/serial/by-id/usb-Датчик"}),
         {{0, QStringLiteral("/dev/serial/by-id/usb-Датчик")}}},
        {"first line wins", fileOf({"COM1=/dev/a", "COM1=/dev/b"}), {{0, "/dev/a"}}},
        {"an empty first line maps nothing", fileOf({"COM1=", "COM1=/dev/b"}), {}},
        {"not a port name",
         fileOf({"COM0=/dev/a", "COM257=/dev/a", "COM01=/dev/a", "COM=/dev/a", "COM1 =/dev/a",
                 "COMx=/dev/a", "XCOM1=/dev/a", "COM-1=/dev/a"}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(config::parse(c.content).mappings, c.expected);
    }
}

TEST(ConfigImage, ConstructionValuesGiveTheTwelveLinesOf220Bytes) {
    const Settings construction{0, 11, 0, 0, 1, 500, {}};
    const QByteArray expected =
        fileOf({Title, PortSection, Rule, "PortNomber=0", "PortBaud=11", "PortParity=0",
                "PortStopBit=0", "TransmitControl=1", "WaitTime=500", "", ProgramSection, Rule});
    const QByteArray bytes = config::image(construction);
    // The headings, rules and blank line take 29 + 17 + 31 + 2 + 21 + 31 = 131 bytes with their
    // ends, the six keys 14 + 13 + 14 + 15 + 19 + 14 = 89.
    EXPECT_EQ(bytes.size(), 220);
    EXPECT_EQ(bytes, expected);
}

// Stop bits (2) and parity (4) differ here, so exchanging the two lines or the two fields would
// show.
TEST(ConfigImage, WritesParityBeforeStopBitsAndWidestValuesInDecimal) {
    const QByteArray bytes = config::image(Settings{255, 14, 2, 4, 255, 65535, {}});
    EXPECT_TRUE(bytes.contains("\r\nPortNomber=255\r\nPortBaud=14\r\nPortParity=4\r\n"
                               "PortStopBit=2\r\nTransmitControl=255\r\nWaitTime=65535\r\n"));
}

TEST(ConfigImage, MappingsFollowTheSecondSectionInPortOrder) {
    // Port 2 is listed before port 0 on purpose: the map sorts by key, and the lines must come out
    // in that order.
    Settings settings{0, 11, 0, 0, 1, 500, {{2, "/dev/pts/7"}, {0, "/dev/ttyUSB0"}}};
    const QByteArray bytes = config::image(settings);
    EXPECT_TRUE(bytes.endsWith(ProgramSection + "\r\n" + Rule +
                               "\r\nCOM1=/dev/ttyUSB0\r\nCOM3=/dev/pts/7\r\n"));
    // The two mapping lines, ends included: "COM1=/dev/ttyUSB0" is 17 + 2 bytes and
    // "COM3=/dev/pts/7" is 15 + 2.
    EXPECT_EQ(bytes.size(), 220 + 19 + 17);
    EXPECT_EQ(config::parse(bytes), settings);
}

TEST(ConfigImage, LeavesOutAPathThatWouldBreakTheLines) {
    // Written as it stands, the first path would spread over two lines, the second of them looking
    // like a PortBaud key.
    const Settings settings{0, 11, 0, 0, 1, 500, {{0, "/dev/a\r\nPortBaud=3"}, {1, "/dev/b"}}};
    const Settings read = config::parse(config::image(settings));
    EXPECT_EQ(read.baudIndex, 11);
    // Port 0 is missing altogether: the path is left out whole, not cut at the line break, which
    // would have read back as "/dev/a".
    EXPECT_EQ(read.mappings, (std::map<uint8_t, QString>{{1, "/dev/b"}}));
}

} // namespace
