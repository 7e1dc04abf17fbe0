/*
 * Builds 32768-byte device replies in memory, decodes them and compares the outcome with
 * hand-worked values. The event and daily tests mostly start from a reply of 0xFF bytes, overwrite
 * just the slots or entries under test, wrap the buffer with view() and pass it to a decode
 * function. The result is one list per channel, or a settings block for the settings reply. No
 * device or store takes part, and each test builds its own reply, so the tests don't depend on
 * their order. Most times are compared as exact doubles, so a decoder that rounds differently
 * fails.
 */
#include "ReplyBytes.h"
#include "tests/support/NamedCases.h"

#include "data/ReplyDecoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using named::PrintTo;

using testreply::DailyEntry;

// The length is the fixed ReplyBytes, not reply.size(), so the vector must hold at least that many
// bytes and must stay alive while the view is read.
ReplyView view(const std::vector<uint8_t>& reply) {
    return ReplyView(reply.data(), ReplyBytes);
}

// The milliseconds are summed as integers and divided once, so the result is the double nearest to
// the true fraction. 13:45:30 gives 49530000 / 86400000, about 0.57326. Adding separate fractions
// for hour, minute and second could differ in the last bit and break the exact comparisons below.
constexpr double ms(int h, int m, int s) {
    return double(h * 3600000 + m * 60000 + s * 1000) / 86400000.0;
}

// 25 December 2000 and 29 February 2000, as days since 30 December 1899.
constexpr double Christmas2000 = 36885;
// 1 January 2000 is day 36526, and 29 February lies 59 days later.
constexpr double LeapDay2000 = 36585;

// One event slot and what must come of it. The ten bytes are second, minute, hour, a byte that
// doesn't affect the date, day, month, channel, event and a two-byte value. The date and time
// bytes are packed decimal digits.
struct SlotCase {
    const char* name;
    std::array<uint8_t, 10> bytes;
    // The channels that get the record; none when the slot is skipped.
    std::vector<int> channels;
    // Days with the time as a fraction. Skipped slots give 0 here, which is not compared, because
    // the test leaves the channel before it looks at a record.
    double dateTime;
};

class EventSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(EventSlot, DecodesIntoItsChannels) {
    const SlotCase& c = GetParam();
    auto reply = testreply::empty();
    // Slot 700 starts at byte 11200, well inside the reply, so the decoder has to pass 700 empty
    // slots to reach it. The slot's last six bytes keep their 0xFF.
    std::copy(c.bytes.begin(), c.bytes.end(), reply.begin() + 16L * 700);
    const EventLists lists = decodeEventReply(view(reply));
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const bool expected =
            std::find(c.channels.begin(), c.channels.end(), channel) != c.channels.end();
        // ASSERT stops the test here, because reading record 0 of an empty list below would be out
        // of bounds. It also catches a record that lands in a channel where it doesn't belong.
        ASSERT_EQ(lists[channel].size(), expected ? 1u : 0u) << "channel " << channel;
        if (!expected)
            continue;
        const TIntArch& r = lists[channel][0];
        EXPECT_EQ(r.DateTime, c.dateTime);
        EXPECT_EQ(r.Event, c.bytes[7]);
        // The high byte comes first: 0x01, 0x2C is 300, and 0xFF, 0xFE is 65534 because the value
        // is unsigned.
        EXPECT_EQ(r.Value, (c.bytes[8] << 8) | c.bytes[9]);
    }
}

// Expected for the channel bytes 0, 5 and 0xFF. Bytes 1 to 4 name a single channel, which is list
// 0 to 3.
const std::vector<int> all{0, 1, 2, 3};

// The accepted cases come first, then the skipped ones. LeapDayAccepted has 0x77 in its fourth
// byte and is still dated in 2000, so that byte takes no part in the date. A digit above nine
// passes when the resulting number is in range: day 0x1A is 1 * 10 + 10 = 20, hence 36526 + 19.
// EmptyMarkSkipped is the OneChannel slot with 0xFF as its first byte, which alone is enough to
// skip it.
INSTANTIATE_TEST_SUITE_P(
    Slots, EventSlot,
    ::testing::Values(
        SlotCase{"OneChannel",
                 {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x02, 0x03, 0x01, 0x2C},
                 {1},
                 Christmas2000 + ms(13, 45, 30)},
        SlotCase{"FourthChannel",
                 {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x04, 0x0C, 0xFF, 0xFE},
                 {3},
                 Christmas2000 + ms(13, 45, 30)},
        SlotCase{"ChannelZeroMeansAll",
                 {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x00, 0x03, 0x01, 0x2C},
                 all,
                 Christmas2000 + ms(13, 45, 30)},
        SlotCase{"ChannelFiveMeansAll",
                 {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x05, 0x03, 0x01, 0x2C},
                 all,
                 Christmas2000 + ms(13, 45, 30)},
        SlotCase{"ChannelFFMeansAll",
                 {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0xFF, 0x05, 0x00, 0x00},
                 all,
                 Christmas2000 + ms(13, 45, 30)},
        SlotCase{"LeapDayAccepted",
                 {0x00, 0x00, 0x00, 0x77, 0x29, 0x02, 0x01, 0x03, 0x00, 0x01},
                 {0},
                 LeapDay2000},
        SlotCase{"LastSecondOfADay",
                 {0x59, 0x59, 0x23, 0x00, 0x31, 0x12, 0x01, 0x03, 0x00, 0x01},
                 {0},
                 36891 + ms(23, 59, 59)},
        SlotCase{"NibbleAboveNineIsNotRejected",
                 {0x00, 0x00, 0x00, 0x00, 0x1A, 0x01, 0x01, 0x03, 0x00, 0x01},
                 {0},
                 36526 + 19},
        SlotCase{"EmptyMarkSkipped",
                 {0xFF, 0x45, 0x13, 0x00, 0x25, 0x12, 0x02, 0x03, 0x01, 0x2C},
                 {},
                 0},
        SlotCase{"ThirtiethOfFebruarySkipped",
                 {0x00, 0x00, 0x00, 0x00, 0x30, 0x02, 0x01, 0x03, 0x00, 0x01},
                 {},
                 0},
        SlotCase{"MonthThirteenSkipped",
                 {0x00, 0x00, 0x00, 0x00, 0x01, 0x13, 0x01, 0x03, 0x00, 0x01},
                 {},
                 0},
        SlotCase{"MonthZeroSkipped",
                 {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x03, 0x00, 0x01},
                 {},
                 0},
        SlotCase{
            "DayZeroSkipped", {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03, 0x00, 0x01}, {}, 0},
        SlotCase{
            "Hour24Skipped", {0x00, 0x00, 0x24, 0x00, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01}, {}, 0},
        SlotCase{
            "Minute60Skipped", {0x00, 0x60, 0x00, 0x00, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01}, {}, 0},
        SlotCase{"Second60Skipped",
                 {0x60, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01},
                 {},
                 0}),
    named::CaseName{});

// Checks the date against a written-out number instead of ms(), so a mistake in that helper can't
// hide one in the decoder.
TEST(EventReply, ChristmasSlotIsDatedAsTheDeviceMeantIt) {
    auto reply = testreply::empty();
    testreply::putSlot(reply, 0, {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x02, 0x03, 0x01, 0x2C});
    const EventLists lists = decodeEventReply(view(reply));
    ASSERT_EQ(lists[1].size(), 1u);
    // The literal is cut after seven decimals and lies about 9e-8 below the true value. The
    // tolerance of 1e-7 day, under 9 ms, covers that.
    EXPECT_NEAR(lists[1][0].DateTime, 36885.5732638, 1e-7);
    EXPECT_EQ(lists[1][0].Event, 3);
    EXPECT_EQ(lists[1][0].Value, 300);
}

TEST(EventReply, AllZeroReplyHoldsNoEvents) {
    // Day 0 and month 0 are no date: an erased device reads as nothing, not as 2048 events.
    const std::vector<uint8_t> reply(testreply::Size, 0x00);
    const EventLists lists = decodeEventReply(view(reply));
    for (const auto& list : lists)
        EXPECT_TRUE(list.empty());
}

// Records sit in slots 1 and 2047 with empty slots before and between them. A scan that stopped at
// the first empty slot would find none, and one that ran a slot short would miss the last.
TEST(EventReply, EmptySlotsDoNotEndTheScan) {
    auto reply = testreply::empty();
    testreply::putSlot(reply, 1, {0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01});
    testreply::putSlot(reply, 2047, {0x00, 0x00, 0x09, 0x00, 0x01, 0x01, 0x01, 0x05, 0x00, 0x02});
    const EventLists lists = decodeEventReply(view(reply));
    ASSERT_EQ(lists[0].size(), 2u);
    // Slot 2047 holds 09:00 and slot 1 holds 08:00 of the same day, so the later slot comes first.
    EXPECT_EQ(lists[0][0].Value, 2);
    EXPECT_EQ(lists[0][1].Value, 1);
}

TEST(EventReply, ListsComeOutNewestFirst) {
    auto reply = testreply::empty();
    // Ten minutes apart, the older first; then older, newer and equal ones across months.
    testreply::putSlot(reply, 0, {0x00, 0x00, 0x10, 0x00, 0x05, 0x03, 0x01, 0x03, 0x00, 1});
    testreply::putSlot(reply, 1, {0x00, 0x10, 0x10, 0x00, 0x05, 0x03, 0x01, 0x03, 0x00, 2});
    testreply::putSlot(reply, 2, {0x00, 0x00, 0x10, 0x00, 0x05, 0x01, 0x01, 0x03, 0x00, 3});
    testreply::putSlot(reply, 3, {0x00, 0x00, 0x10, 0x00, 0x05, 0x11, 0x01, 0x03, 0x00, 4});
    // One second after slot 0, so the order must hold down to single seconds.
    testreply::putSlot(reply, 4, {0x01, 0x00, 0x10, 0x00, 0x05, 0x03, 0x01, 0x03, 0x00, 5});
    const EventLists lists = decodeEventReply(view(reply));
    std::vector<uint16_t> values;
    for (const TIntArch& r : lists[0])
        values.push_back(r.Value);
    // From the newest: November, then 5 March at 10:10:00, 10:00:01 and 10:00:00, then January.
    // Month byte 0x11 is eleven, not seventeen.
    EXPECT_EQ(values, (std::vector<uint16_t>{4, 2, 5, 1, 3}));
}

// Channel byte 0 copies each of the 2048 slots into four lists, 8192 records in all, the most that
// one reply can yield. The minute byte packs j % 60 as two digits; its low digit can use j % 10
// because 60 is a multiple of 10. Slot 125 gives minute 0x05.
TEST(EventReply, WorstReplyHoldsFourRecordsPerSlot) {
    std::vector<uint8_t> reply(testreply::Size);
    for (std::size_t j = 0; j < 2048; ++j)
        testreply::putSlot(reply, j,
                           {0x00, uint8_t(((j % 60) / 10) << 4 | (j % 10)), 0x12, 0x00, 0x15, 0x06,
                            0x00, 0x03, uint8_t(j >> 8), uint8_t(j)});
    const EventLists lists = decodeEventReply(view(reply));
    for (const auto& list : lists) {
        ASSERT_EQ(list.size(), 2048u);
        // Only 60 different times occur among 2048 records, so neighbours are often equal and the
        // check has to allow ties.
        for (std::size_t i = 1; i < list.size(); ++i)
            ASSERT_GE(list[i - 1].DateTime, list[i].DateTime);
    }
}

// One daily entry, placed by block and entry number. An empty expected value means that the entry
// must be skipped and that the four lists stay empty.
struct DailyCase {
    const char* name;
    std::size_t block;
    std::size_t entry;
    DailyEntry bytes;
    std::optional<TExtArch> expected; // in list 12 + block
};

class DailyReply : public ::testing::TestWithParam<DailyCase> {};

TEST_P(DailyReply, DecodesEntryOfItsBlock) {
    const DailyCase& c = GetParam();
    auto reply = testreply::empty();
    // Blocks are 512 bytes apart and entries 16, so entry 5 of block 3 starts at byte 1616.
    testreply::putDaily(reply, c.block, c.entry, c.bytes);
    const DailyLists lists = decodeDailyReply(view(reply));
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        if (channel == c.block && c.expected) {
            ASSERT_EQ(lists[channel].size(), 1u);
            EXPECT_EQ(lists[channel][0], *c.expected);
        } else {
            EXPECT_TRUE(lists[channel].empty()) << "channel " << channel;
        }
    }
}

// The channel byte counts from one, so block 2 accepts only 3. Entries 0 to 29 of a block are
// decoded, while entry 30 is ignored even with a valid date. The year byte counts from 2000: 0x99
// is 2099. Dates are checked but hours are not, so hour 0x25 gives a time of 25 / 24, above one
// day.
INSTANTIATE_TEST_SUITE_P(
    Entries, DailyReply,
    ::testing::Values(
        DailyCase{"BlockTwo",
                  2,
                  0,
                  {3, 0x1234, 0x00, 0x15, 0x08, 0xBEEF, 0x30, 0x45, 0x20, 0x05, 0x11, 0x03},
                  TExtArch{37930, 0.34375, 0x1234, ms(20, 45, 30), 0xBEEF}},
        DailyCase{"ChannelByteOfAnotherBlockSkipped",
                  2,
                  0,
                  {1, 0x1234, 0x00, 0x15, 0x08, 0xBEEF, 0x30, 0x45, 0x20, 0x05, 0x11, 0x03},
                  std::nullopt},
        DailyCase{"LastEntryOfTheBlock",
                  0,
                  29,
                  {1, 7, 0, 0, 0, 9, 0, 0, 0, 0x31, 0x12, 0x99},
                  TExtArch{73050, 0, 7, 0, 9}},
        DailyCase{"UnusedTailOfTheBlockIgnored",
                  0,
                  30,
                  {1, 7, 0, 0, 0, 9, 0, 0, 0, 0x01, 0x01, 0x00},
                  std::nullopt},
        DailyCase{"LeapDayOfALeapYear",
                  3,
                  5,
                  {4, 1, 0, 0, 0, 2, 0, 0, 0, 0x29, 0x02, 0x04},
                  TExtArch{38046, 0, 1, 0, 2}},
        DailyCase{"LeapDayOfAnOrdinaryYearSkipped",
                  3,
                  5,
                  {4, 1, 0, 0, 0, 2, 0, 0, 0, 0x29, 0x02, 0x01},
                  std::nullopt},
        DailyCase{"MonthThirteenSkipped",
                  1,
                  0,
                  {2, 1, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x13, 0x01},
                  std::nullopt},
        DailyCase{"HoursAreNotRangeTested",
                  1,
                  0,
                  {2, 1, 0x00, 0x00, 0x25, 2, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00},
                  TExtArch{36526, 25.0 / 24.0, 1, 0, 2}}),
    named::CaseName{});

// Summed in double, a third of the times of a day miss the nearest double of their fraction.
TEST(DailyReplyTimes, EveryTimeOfDayIsTheNearestFraction) {
    // Packs 0 to 99 into two decimal digits, the reverse of fromBcd: 59 becomes 0x59.
    const auto bcd = [](int v) { return uint8_t((v / 10) << 4 | (v % 10)); };
    int second = 0;
    while (second < 86400) {
        auto reply = testreply::empty();
        std::vector<int> seconds;
        // Each entry carries two neighbouring seconds, one as its minimum time and one as its
        // maximum time. Thirty entries cover 60 seconds, so 1440 replies cover the day.
        for (std::size_t n = 0; n < 30 && second < 86400; ++n, second += 2) {
            const int a = second, b = second + 1;
            testreply::putDaily(reply, 0, n,
                                {1, 0, bcd(a % 60), bcd(a / 60 % 60), bcd(a / 3600), 0, bcd(b % 60),
                                 bcd(b / 60 % 60), bcd(b / 3600), bcd(int(n) + 1), 0x01, 0x00});
            seconds.push_back(a);
        }
        // The list comes back newest first, the reverse of the order of writing, so the loop below
        // finds the second of a record through its date and not its position.
        const DailyLists lists = decodeDailyReply(view(reply));
        ASSERT_EQ(lists[0].size(), seconds.size());
        for (const TExtArch& r : lists[0]) {
            // Entry n is dated n + 1 January 2000.
            const int a = seconds.at(std::size_t(r.Date - 36526));
            // An exact comparison on purpose: a result one bit away from the nearest double fails.
            ASSERT_EQ(r.MinTime, a / 86400.0) << a;
            ASSERT_EQ(r.MaxTime, (a + 1) / 86400.0) << a + 1;
        }
    }
}

// The day numbers alone would put the 31st first. It has to come last because its year, 0x25, is
// earlier than the 0x26 of the others.
TEST(DailyReplyOrder, ListComesOutNewestFirst) {
    auto reply = testreply::empty();
    testreply::putDaily(reply, 1, 0, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x03, 0x26});
    testreply::putDaily(reply, 1, 1, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x03, 0x26});
    testreply::putDaily(reply, 1, 2, {2, 3, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x03, 0x26});
    testreply::putDaily(reply, 1, 3, {2, 4, 0, 0, 0, 0, 0, 0, 0, 0x31, 0x12, 0x25});
    const DailyLists lists = decodeDailyReply(view(reply));
    std::vector<uint16_t> values;
    for (const TExtArch& r : lists[1])
        values.push_back(r.MinValue);
    EXPECT_EQ(values, (std::vector<uint16_t>{2, 3, 1, 4}));
}

TEST(SettingsReply, ReadsEachFieldFromItsOffset) {
    // A fill other than 0 or 0xFF makes a field read from a wrong offset show up as 0xEE.
    std::vector<uint8_t> reply(testreply::Size, 0xEE);
    testreply::put(reply, 0, {10, 11, 12, 13, 20, 21, 22, 23});
    testreply::put(reply, 32, {60, 7});
    // Four floats of four bytes, high byte first: 0x3F8CCCCD is 1.1f and 0x40000000 is 2.0f.
    testreply::put(reply, 48,
                   {0x3F, 0x8C, 0xCC, 0xCD, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0xC0,
                    0x49, 0x0F, 0xDB});
    // Four 16-bit numbers, high byte first: 0x01F4 is 500. The value 0xFFFF must come out as
    // 65535, not as -1.
    testreply::put(reply, 64, {0x01, 0xF4, 0x00, 0x01, 0xFF, 0xFF, 0x12, 0x34});
    const TSettingsBlock s = decodeSettingsReply(view(reply));
    EXPECT_EQ(s.LowSetpoint, (std::array<uint8_t, 4>{10, 11, 12, 13}));
    EXPECT_EQ(s.HighSetpoint, (std::array<uint8_t, 4>{20, 21, 22, 23}));
    EXPECT_EQ(s.ArchivePeriod, 60);
    EXPECT_EQ(s.DeviceAddress, 7);
    EXPECT_EQ(s.Coefficient, (std::array<float, 4>{1.1f, 2.0f, 1.0f, -3.14159274f}));
    EXPECT_NEAR(s.Coefficient[0], 1.1, 1e-6);
    EXPECT_EQ(s.ZeroLevel, (std::array<uint16_t, 4>{500, 1, 65535, 0x1234}));
}

// A byte is worth high nibble * 10 + low nibble, whatever the nibbles are, so 0xFF gives 15 * 10 +
// 15 = 165. Rejecting bad dates is therefore left to the range checks on the resulting numbers.
TEST(Bcd, NibblesAreDecimalDigitsWithoutRangeCheck) {
    EXPECT_EQ(fromBcd(0x00), 0);
    EXPECT_EQ(fromBcd(0x59), 59);
    EXPECT_EQ(fromBcd(0x1A), 20);
    EXPECT_EQ(fromBcd(0xFF), 165);
}

} // namespace
