// The reply blocks byte by byte, against layouts written out by hand.
#include "sim/SimDevice.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

using sim::DailyEntry;
using sim::Event;
using sim::ScenarioData;

namespace {

using named::PrintTo;

// Scenario data with mostly different values in neighbouring fields, so that swapped fields or
// bytes show up in a layout. Daily channels 2 and 4 stay empty on purpose, to show how a missing
// channel is filled.
ScenarioData handBuilt() {
    ScenarioData data;
    data.events[0] = {{1, 1, 0, 0, 0, 4, 12, 0xABCD}};
    // The fields run month, day, hour, minute, second, channel, event, value. The block turns the
    // time round and writes it in BCD: minute 45 becomes 0x45, while the value 300 becomes 0x01
    // 0x2C.
    data.events[1] = {{12, 25, 13, 45, 30, 2, 3, 300}, {2, 29, 23, 59, 5, 0, 5, 0}};
    data.events[2] = {{7, 9, 8, 7, 6, 0xFF, 3, 0x0102}};
    data.daily[0] = {{26, 3, 1, 0, 0, 1, 180, 23, 59, 59, 230},
                     {26, 3, 2, 12, 34, 56, 190, 1, 2, 3, 210}};
    data.daily[2] = {{3, 11, 5, 8, 15, 0, 0x0123, 17, 30, 59, 0x0456}};
    data.settings.lowSetpoint = {1, 2, 3, 4};
    data.settings.highSetpoint = {5, 6, 7, 8};
    data.settings.archivePeriod = 60;
    data.settings.deviceAddress = 7;
    data.settings.coefficient = {1.1f, 1.0f, -2.5f, 0.0f};
    data.settings.zeroLevel = {500, 0x1234, 0, 65535};
    return data;
}

// A stretch of expected bytes at an offset of one command's block. Only these bytes are compared,
// so {0xFF} checks just the first byte of a slot.
struct Layout {
    const char* name;
    uint8_t command;
    size_t offset;
    std::vector<uint8_t> bytes;
};

class ReplyLayout : public testing::TestWithParam<Layout> {};

TEST_P(ReplyLayout, BytesAtOffset) {
    const Layout& layout = GetParam();
    const std::vector<uint8_t> block = sim::replyBlock(handBuilt(), layout.command);
    // Has to be fatal, because the iterators below would leave a shorter block.
    ASSERT_EQ(block.size(), 32768u);
    const auto first = block.begin() + static_cast<std::ptrdiff_t>(layout.offset);
    const std::vector<uint8_t> actual(first,
                                      first + static_cast<std::ptrdiff_t>(layout.bytes.size()));
    EXPECT_EQ(actual, layout.bytes);
}

// Slots are 16 bytes long, so event slot n starts at 16 * n and the last of 2048 at 32752. In the
// daily block each channel has 512 bytes, which puts channel 3 at 1024. Coefficients are IEEE
// floats, so 1.1f reads 3F 8C CC CD.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReplyLayout,
    testing::Values(
        Layout{"dips slot 0",
               0xA0,
               0,
               {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x04, 0x0C, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0}},
        Layout{"dips slot 1 empty", 0xA0, 16, {0xFF}},
        Layout{"excursions slot 0 in BCD",
               0xA4,
               0,
               {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x02, 0x03, 0x01, 0x2C, 0, 0, 0, 0, 0, 0}},
        Layout{"excursions slot 1 all channels",
               0xA4,
               16,
               {0x05, 0x59, 0x23, 0x00, 0x29, 0x02, 0x00, 0x05, 0x00, 0x00}},
        Layout{"excursions last slot empty", 0xA4, std::size_t{16} * 2047, {0xFF}},
        Layout{"excursion values slot 0",
               0xA8,
               0,
               {0x06, 0x07, 0x08, 0x00, 0x09, 0x07, 0xFF, 0x03, 0x01, 0x02}},
        Layout{"daily channel 1 entry 0",
               0xAE,
               0,
               {0x01, 0x00, 0xB4, 0x01, 0x00, 0x00, 0x00, 0xE6, 0x59, 0x59, 0x23, 0x01, 0x03, 0x26,
                0x00, 0x00}},
        Layout{"daily channel 1 entry 1", 0xAE, 16, {0x01, 0x00, 0xBE, 0x56, 0x34, 0x12}},
        Layout{"daily channel 1 entry 2 of no channel", 0xAE, 32, {0xFF}},
        Layout{"daily channel 2 block of no channel", 0xAE, 512, {0xFF}},
        Layout{"daily channel 3 entry 0",
               0xAE,
               1024,
               {0x03, 0x01, 0x23, 0x00, 0x15, 0x08, 0x04, 0x56, 0x59, 0x30, 0x17, 0x05, 0x11, 0x03,
                0x00, 0x00}},
        Layout{"settings setpoints", 0xAC, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        Layout{"settings period and address", 0xAC, 32, {0x3C, 0x07}},
        Layout{"settings coefficients most significant byte first",
               0xAC,
               48,
               {0x3F, 0x8C, 0xCC, 0xCD, 0x3F, 0x80, 0x00, 0x00, 0xC0, 0x20, 0x00, 0x00, 0x00, 0x00,
                0x00, 0x00}},
        Layout{"settings zero levels big-endian",
               0xAC,
               64,
               {0x01, 0xF4, 0x12, 0x34, 0x00, 0x00, 0xFF, 0xFF}}));

TEST(ReplyBlock, UnknownCommandHasNoBlock) {
    // 0xA1 and 0xAD lie right beside valid commands, so a check by range alone would fail here.
    for (uint8_t command : {0x00, 0xA1, 0xAD, 0xFF})
        EXPECT_TRUE(sim::replyBlock(handBuilt(), command).empty()) << int(command);
}

TEST(ReplyBlock, DailyBlockKeepsThirtyEntriesInsideItsChannel) {
    ScenarioData data;
    // One entry more than fits. Thirty entries fill bytes 0 to 479 of channel 1's 512, so a 31st
    // would land at 480.
    data.daily[0].assign(31, DailyEntry{26, 3, 1, 0, 0, 0, 200, 0, 0, 0, 200});
    const std::vector<uint8_t> block = sim::replyBlock(data, 0xAE);
    // The thirtieth entry starts at 464 with its channel number.
    EXPECT_EQ(block[std::size_t{16} * 29], 0x01);
    // Neither the rest of channel 1's area nor the empty channel 2 after it gets the 31st.
    for (size_t i = 480; i < 1024; ++i)
        EXPECT_EQ(block[i], 0xFF) << i;
}

TEST(ReplyBlock, EventArchiveHoldsTheFirst2048Events) {
    ScenarioData data;
    // Each of the 2049 events carries its own index as its value, so the bytes of a slot tell
    // which event went there.
    for (uint16_t n = 0; n < 2049; ++n)
        data.events[0].push_back(Event{1, 1, 0, 0, 0, 1, 3, n});
    const std::vector<uint8_t> block = sim::replyBlock(data, 0xA0);
    ASSERT_EQ(block.size(), 32768u);
    // Slot 2047 is the last of the block and holds event 2047 (value 0x07FF), not 2048.
    EXPECT_EQ(block[16 * 2047 + 7], 3);
    EXPECT_EQ(block[16 * 2047 + 8], 0x07);
    EXPECT_EQ(block[16 * 2047 + 9], 0xFF);
}

} // namespace
