/*
 * Tests the store without a device: its defaults, the numbering of its lists, what Clear resets,
 * and how a finished reply changes it. The decoding tests put a result code and reply bytes
 * straight into the idle driver, set Kind and then call DecodeReply. That call reads these three,
 * so they must be in place before it. Lists and settings are filled with known values first, which
 * makes a change in the wrong place visible.
 */
#include "ReplyBytes.h"
#include "StoreFixture.h"

#include "data/QV.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by the tests of a new store and of a cleared one, so both are held to the same defaults.
void expectDefaults(const TQV& store) {
    for (int i = 0; i < ListCount; ++i)
        EXPECT_EQ(store.Archive.Count(i), 0u) << "list " << i;
    EXPECT_EQ(store.Settings.LowSetpoint, (std::array<uint8_t, 4>{90, 90, 90, 90}));
    EXPECT_EQ(store.Settings.HighSetpoint, (std::array<uint8_t, 4>{110, 110, 110, 110}));
    EXPECT_EQ(store.Settings.ArchivePeriod, 1);
    EXPECT_EQ(store.Settings.DeviceAddress, 1);
    EXPECT_EQ(store.Settings.Coefficient, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(store.Settings.ZeroLevel, (std::array<uint16_t, 4>{500, 500, 500, 500}));
}

TEST(Store, NewStoreIsEmptyWithDefaultSettings) {
    TQV store;
    expectDefaults(store);
    EXPECT_FALSE(store.OnDone);
    EXPECT_FALSE(store.Reading());
    // The store attaches its own handler to the driver when it is built, while OnDone stays empty
    // until a user sets it.
    EXPECT_TRUE(store.Com->OnComplete);
}

// A list number is kind * 4 + channel: kind 1, channel 2 is list 6, and daily channel 1 is list
// 13. Two records in one list and one in the other make a mix-up visible.
TEST(Store, ListIndexNamesKindAndChannel) {
    TQV store;
    store.Archive.Daily[1].push_back({});
    store.Archive.Events[6].push_back({});
    store.Archive.Events[6].push_back({});
    for (int i = 0; i < ListCount; ++i)
        EXPECT_EQ(store.Archive.Count(i), i == 13 ? 1u : i == ListIndex(1, 2) ? 2u : 0u) << i;
    store.Archive.ClearList(ListIndex(rkDaily, 1));
    EXPECT_EQ(store.Archive.Count(13), 0u);
    EXPECT_EQ(store.Archive.Count(6), 2u);
}

// Clear resets data, not the state of the last read. The handler, the error code and the request
// fields get values other than their defaults, so that a reset of them would show.
TEST(Store, ClearEmptiesListsAndRestoresSettingsOnly) {
    TQV store;
    teststore::fill(store.Archive, 3);
    store.Settings = teststore::unusualSettings();
    int calls = 0;
    store.OnDone = [&calls](TComDriver*) { ++calls; };
    store.ErrorCode = 2;
    store.Kind = 3;
    store.Address = 9;
    store.ReadAll = 1;

    store.Clear();

    expectDefaults(store);
    // Stops the test if the handler is gone, since the next line calls it.
    ASSERT_TRUE(store.OnDone);
    store.OnDone(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.ErrorCode, 2);
    EXPECT_EQ(store.Kind, 3);
    EXPECT_EQ(store.Address, 9);
    EXPECT_EQ(store.ReadAll, 1);
}

// One slot for channel 2 and one daily entry of channel 1, each decodable by its own kind.
std::vector<uint8_t> replyFor(uint8_t kind) {
    // The 0xFF fill leaves the rest of the reply empty, so event and daily kinds yield exactly one
    // record, on channel 1. The channel byte 2 counts from one.
    auto reply = testreply::empty();
    if (kind == rkDaily)
        testreply::putDaily(reply, 1, 0, {2, 5, 0, 0, 8, 6, 0, 0, 9, 0x05, 0x11, 0x03});
    else if (kind == rkSettings)
        testreply::put(reply, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    else
        testreply::putSlot(reply, 0, {0x30, 0x45, 0x13, 0x00, 0x25, 0x12, 0x02, 0x03, 0x01, 0x2C});
    return reply;
}

// Takes the overall list number and subtracts EventListCount for daily lists, which are stored in
// an array of their own.
bool sameList(const TArchive& a, const TArchive& b, int i) {
    return IsDailyList(i) ? a.Daily[i - EventListCount] == b.Daily[i - EventListCount]
                          : a.Events[i] == b.Events[i];
}

class DecodeByKind : public ::testing::TestWithParam<int> {};

TEST_P(DecodeByKind, ReplacesOnlyWhatItsKindHolds) {
    const auto kind = static_cast<uint8_t>(GetParam());
    TQV store;
    teststore::fill(store.Archive, 2);
    store.Settings = teststore::unusualSettings();
    const TArchive before = store.Archive;
    // A leftover error from earlier; the successful decode has to set it back to 0.
    store.ErrorCode = 9;

    teststore::putReply(store, TComDriver::ResultOk, replyFor(kind));
    store.Kind = kind;
    store.DecodeReply();

    EXPECT_EQ(store.ErrorCode, 0);
    for (int i = 0; i < ListCount; ++i) {
        // Each list held two records before. A count of 1 shows that the old ones were replaced
        // and not added to, and 0 shows that a channel with no new record was emptied.
        if (i / ChannelCount == kind)
            EXPECT_EQ(store.Archive.Count(i), i % ChannelCount == 1 ? 1u : 0u) << "list " << i;
        else
            EXPECT_TRUE(sameList(store.Archive, before, i)) << "list " << i;
    }
    if (kind == rkSettings)
        EXPECT_EQ(store.Settings.LowSetpoint, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    else
        EXPECT_EQ(store.Settings, teststore::unusualSettings());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecodeByKind, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

// A good reply without events is still an answer: the four dip lists become empty instead of
// keeping their old records.
TEST(Decode, EmptyDipsReplyEmptiesTheDipLists) {
    TQV store;
    teststore::fill(store.Archive, 2);
    const TArchive before = store.Archive;
    teststore::putReply(store, TComDriver::ResultOk, testreply::empty());
    store.Kind = rkDips;
    store.DecodeReply();
    for (int i = 0; i < ListCount; ++i) {
        if (i < ChannelCount)
            EXPECT_EQ(store.Archive.Count(i), 0u) << "list " << i;
        else
            EXPECT_TRUE(sameList(store.Archive, before, i)) << "list " << i;
    }
    EXPECT_EQ(store.Settings, TSettingsBlock{});
}

// A kind of block paired with the driver result of a failed transaction.
struct FailedCase {
    uint8_t kind;
    uint8_t result;
};

void PrintTo(const FailedCase& c, std::ostream* out) {
    *out << "kind " << int(c.kind) << ", result " << int(c.result);
}

class DecodeOfAFailedTransaction : public ::testing::TestWithParam<FailedCase> {};

TEST_P(DecodeOfAFailedTransaction, ChangesNothingButErrorCode) {
    const FailedCase c = GetParam();
    TQV store;
    teststore::fill(store.Archive, 2);
    store.Settings = teststore::unusualSettings();
    const TArchive before = store.Archive;

    // The buffer holds a reply that would decode well, so only the result code can keep the store
    // from changing.
    teststore::putReply(store, c.result, replyFor(c.kind));
    store.Kind = c.kind;
    store.DecodeReply();

    EXPECT_EQ(store.ErrorCode, c.result);
    EXPECT_EQ(store.Archive, before);
    EXPECT_EQ(store.Settings, teststore::unusualSettings());
}

// Result 2 is tried with each kind, results 1 and 3 with one kind each.
INSTANTIATE_TEST_SUITE_P(Results, DecodeOfAFailedTransaction,
                         ::testing::Values(FailedCase{0, 2}, FailedCase{1, 2}, FailedCase{2, 2},
                                           FailedCase{3, 2}, FailedCase{4, 2}, FailedCase{1, 1},
                                           FailedCase{4, 3}),
                         [](const auto& info) {
                             // Test names must be unique within the suite. Kinds and results both
                             // repeat, so the name needs the two together.
                             return "Kind" + std::to_string(info.param.kind) + "Result" +
                                    std::to_string(info.param.result);
                         });

} // namespace
