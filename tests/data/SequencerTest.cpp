// The download sequencer end to end: the store, its driver and the simulator on a
// pseudo-terminal.
#include "StoreFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ScenarioExpectation.h"

#include "data/DateTime.h"
#include "data/QV.h"
#include "tests/support/StartedDevice.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

using namespace std::chrono_literals;

namespace {

using named::PrintTo;

using Request = std::array<uint8_t, 2>;
// The simulator answers at this address, and the tests expect it as the first byte of each
// request.
constexpr uint8_t DeviceAddress = 7;

// The comparison is negative when a belongs before b. is_sorted fails only when a later record
// belongs strictly before an earlier one, so records of equal time pass in either order.
template <typename Record> bool newestFirst(const std::vector<Record>& list) {
    return std::is_sorted(list.begin(), list.end(), [](const Record& a, const Record& b) {
        return CompareNewestFirst(a, b) < 0;
    });
}

// Connects a real store and driver to a simulated device and records what the two store callbacks
// see. The tests start a read, wait until doneCalls grows, and then compare the device's request
// log, the recorded values and the store with the demo data.
class Sequencer : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Options options;
        options.address = DeviceAddress;
        device = startDevice(options);
        store.Com->SetPortMapping(0, QString::fromStdString(device->slavePath()));
        store.Com->WaitTime = 300; // kept by a loaded machine too
        // The store's state is captured inside the callback, because the tests must know what a
        // handler sees at that moment, not what holds later.
        store.OnDone = [this](TComDriver* sender) {
            doneCalls.push_back({sender, store.Reading(), store.ErrorCode, kindsShown.size()});
        };
        // The kind is recorded before duringBox runs, so a test's own step can look at
        // kindsShown.back() to learn which block is being shown.
        store.OnBlockDecoded = [this](uint8_t kind) {
            kindsShown.push_back(kind);
            readingInHook.push_back(store.Reading());
            requestsAtHook.push_back(device->requests().size());
            if (duringBox)
                duringBox();
        };
    }

    // Waits until OnDone has run at least this many times, for up to 10 seconds. A false result
    // means that the read did not end, so callers assert on it.
    bool waitForDone(std::size_t calls = 1) {
        return spinUntil([&] { return doneCalls.size() >= calls; }, 10s);
    }

    // The demo data gets the address set for the simulator in SetUp. Otherwise the settings
    // comparison would fail on that one field.
    sim::ScenarioData demoData() const {
        sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
        data.settings.deviceAddress = DeviceAddress;
        return data;
    }

    // Compares one kind of data in the store with the demo data. Settings are compared as a block,
    // and the other kinds channel by channel, in order as well as in content. Daily lists are
    // numbered after the event lists, hence EventListCount + c.
    void expectKindMatchesDemo(int kind) {
        const sim::ScenarioData data = demoData();
        if (kind == rkSettings) {
            EXPECT_EQ(store.Settings, expectedSettings(data.settings));
            return;
        }
        const TArchive expected = expectedArchive(data);
        for (int c = 0; c < 4; ++c) {
            if (kind == rkDaily) {
                EXPECT_TRUE(newestFirst(store.Archive.Daily[c])) << "channel " << c;
                EXPECT_TRUE(sameList(store.Archive, expected, EventListCount + c));
            } else {
                const int list = ListIndex(kind, c);
                EXPECT_TRUE(newestFirst(store.Archive.Events[list])) << "list " << list;
                EXPECT_TRUE(sameList(store.Archive, expected, list));
            }
        }
    }

    struct DoneCall {
        TComDriver* sender;
        bool reading;
        uint8_t errorCode;
        // How many blocks had been shown when OnDone ran. A value of 5 after a whole read proves
        // that the end was reported after the last block.
        std::size_t boxesBefore;
    };

    // Declared before the store and so destroyed after it: the simulated device is still there
    // while the store and its driver shut down.
    std::unique_ptr<sim::Device> device;
    TQV store;
    std::vector<DoneCall> doneCalls;
    std::vector<uint8_t> kindsShown;
    std::vector<bool> readingInHook;
    std::vector<std::size_t> requestsAtHook;
    std::function<void()> duringBox;
};

// A whole read goes from kind 4 down to kind 0, one request for each block. Settings come first,
// then the daily block, then the three event blocks.
TEST_F(Sequencer, WholeDeviceReadAsksForEveryBlockInTurn) {
    ASSERT_TRUE(store.ReadEverything(DeviceAddress));
    EXPECT_TRUE(store.Reading());
    ASSERT_TRUE(waitForDone());

    EXPECT_EQ(device->requests(),
              (std::vector<Request>{{7, 0xAC}, {7, 0xAE}, {7, 0xA8}, {7, 0xA4}, {7, 0xA0}}));
    EXPECT_EQ(kindsShown, (std::vector<uint8_t>{4, 3, 2, 1, 0}));
    // Each block is asked for only after the one before was decoded and shown.
    EXPECT_EQ(requestsAtHook, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    // The store counts as busy in each block callback, even the last, but no longer when OnDone
    // runs. That is what lets an OnDone handler start another read.
    EXPECT_EQ(readingInHook, std::vector<bool>(5, true));
    ASSERT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(doneCalls[0].sender, store.Com.get());
    EXPECT_FALSE(doneCalls[0].reading);
    EXPECT_EQ(doneCalls[0].errorCode, 0);
    EXPECT_EQ(doneCalls[0].boxesBefore, 5u);
    for (int kind = 0; kind <= rkSettings; ++kind)
        expectKindMatchesDemo(kind);

    // Nothing is expected to happen here. The wait gives a second OnDone call or a sixth request
    // time to show up before the counts are checked again.
    spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(device->requests().size(), 5u);
}

TEST_F(Sequencer, ACancelBetweenTwoBlocksEndsTheReadWithResultThree) {
    // The cancel comes while the box of the daily block is open: no transaction runs then.
    duringBox = [this] {
        // The request to stop is made once the daily block has been decoded. The sequencer has to
        // notice it before the next block, so 0xA8 is never sent.
        if (kindsShown.back() == rkDaily)
            store.Com->AbortRequest = 1;
    };
    ASSERT_TRUE(store.ReadEverything(DeviceAddress));
    ASSERT_TRUE(waitForDone());
    ASSERT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(doneCalls[0].errorCode, TComDriver::ResultAborted);
    EXPECT_EQ(kindsShown, (std::vector<uint8_t>{rkSettings, rkDaily}));
    spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(device->requests(), (std::vector<Request>{{7, 0xAC}, {7, 0xAE}}));
    // What was read before the cancel stays.
    expectKindMatchesDemo(rkSettings);
    // The daily block was complete before the cancel, so its lists must hold the full demo data.
    expectKindMatchesDemo(rkDaily);
}

struct OneKindCase {
    uint8_t kind;
    uint8_t command;
};

void PrintTo(const OneKindCase& c, std::ostream* out) {
    *out << "kind " << int(c.kind);
}

class SequencerOneKind : public Sequencer, public ::testing::WithParamInterface<OneKindCase> {};

// A single read sends one request and skips the per-block callback, which only a whole read uses.
// OnDone still runs once. The lists are filled beforehand, so that a list touched by mistake
// differs from its copy.
TEST_P(SequencerOneKind, ReadOneSendsItsCommandAndDecodesOnlyThatKind) {
    const OneKindCase c = GetParam();
    teststore::fill(store.Archive, 1);
    const TArchive before = store.Archive;

    ASSERT_TRUE(store.ReadOne(DeviceAddress, c.kind));
    ASSERT_TRUE(waitForDone());

    EXPECT_EQ(device->requests(), (std::vector<Request>{{DeviceAddress, c.command}}));
    EXPECT_TRUE(kindsShown.empty());
    ASSERT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(doneCalls[0].errorCode, 0);
    EXPECT_FALSE(store.Reading());
    expectKindMatchesDemo(c.kind);
    for (int i = 0; i < ListCount; ++i) {
        // Lists come in groups of four per kind: 0 to 3 belong to kind 0, and 12 to 15 to kind 3.
        // Settings, kind 4, own no list, so in that case the lists are all compared with the copy.
        if (i / 4 == c.kind)
            continue;
        if (IsDailyList(i))
            EXPECT_EQ(store.Archive.Daily[i - 12], before.Daily[i - 12]) << i;
        else
            EXPECT_EQ(store.Archive.Events[i], before.Events[i]) << i;
    }
}

// The commands follow no single formula. They rise by four for kinds 0 to 2, but the daily block
// is 0xAE and the settings are 0xAC, so the table spells out each pair.
INSTANTIATE_TEST_SUITE_P(Kinds, SequencerOneKind,
                         ::testing::Values(OneKindCase{0, 0xA0}, OneKindCase{1, 0xA4},
                                           OneKindCase{2, 0xA8}, OneKindCase{3, 0xAE},
                                           OneKindCase{4, 0xAC}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(Sequencer, PortThatCannotBeOpenedEndsAfterTheFirstBlock) {
    // /dev/null is not a directory, so no path below it can exist and opening the port must fail.
    store.Com->SetPortMapping(0, QStringLiteral("/dev/null/no-such-port"));
    store.Settings = teststore::unusualSettings();
    ASSERT_TRUE(store.ReadEverything(DeviceAddress));
    ASSERT_TRUE(waitForDone());
    spinUntil([] { return false; }, 300ms);

    // The block callback runs for the failed block too, and then the read ends without trying the
    // other four.
    EXPECT_EQ(kindsShown, (std::vector<uint8_t>{4}));
    ASSERT_EQ(doneCalls.size(), 1u);
    EXPECT_EQ(doneCalls[0].errorCode, TComDriver::ResultPortError);
    EXPECT_EQ(store.ErrorCode, TComDriver::ResultPortError);
    // The unusual settings were stored before the read. Finding them unchanged shows that the
    // failed block was not decoded over them.
    EXPECT_EQ(store.Settings, teststore::unusualSettings());
    EXPECT_TRUE(device->requests().empty());
}

// Kinds run from 0 to 4. A refused call must leave no trace, so the fields that a read would set
// get recognisable values first.
TEST_F(Sequencer, KindAboveFourIsRefusedAndChangesNothing) {
    store.ReadAll = 1;
    store.Address = 3;
    store.Kind = 2;
    int marker = 0;
    store.Com->OnComplete = [&marker](TComDriver*) { ++marker; };

    EXPECT_FALSE(store.ReadOne(1, 5));

    EXPECT_FALSE(store.Reading());
    EXPECT_EQ(store.ReadAll, 1);
    EXPECT_EQ(store.Address, 3);
    EXPECT_EQ(store.Kind, 2);
    // Calls whatever handler the driver now holds. The marker rises only if ReadOne left the
    // test's handler in place.
    store.Com->OnComplete(nullptr);
    EXPECT_EQ(marker, 1);
    spinUntil([] { return false; }, 200ms);
    EXPECT_TRUE(device->requests().empty());
    EXPECT_TRUE(doneCalls.empty());
}

// Both callbacks are optional. With no OnDone to count, the test watches Reading() to learn when
// the read is over.
TEST_F(Sequencer, ReadWithoutHandlersEndsSilently) {
    store.OnDone = nullptr;
    store.OnBlockDecoded = nullptr;
    ASSERT_TRUE(store.ReadEverything(DeviceAddress));
    ASSERT_TRUE(spinUntil([&] { return !store.Reading(); }, 10s));
    EXPECT_EQ(device->requests().size(), 5u);
    EXPECT_EQ(store.ErrorCode, 0);
    for (int kind = 0; kind <= rkSettings; ++kind)
        expectKindMatchesDemo(kind);
}

// While a read runs, the store turns down new reads, clearing, saving and loading. Each refusal is
// tried right after the start and again in each block callback.
TEST_F(Sequencer, StoreRefusesChangesWhileAReadRuns) {
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("before.qv"));
    // Saved while the store is still empty, and before the read. The file therefore exists, so a
    // refused load is not just a missing file, and a load that did go through would wipe the
    // records added next.
    ASSERT_TRUE(store.SaveToFile(saved));
    const QString refused = dir.filePath(QStringLiteral("refused.qv"));
    teststore::fill(store.Archive, 1);

    int checks = 0;
    // Both while a block is in transfer and while the box of a decoded block is open.
    const auto expectRefusals = [&] {
        ++checks;
        // Copied afresh on each call, because the read itself changes the archive from one block
        // to the next.
        const TArchive archive = store.Archive;
        const TSettingsBlock settings = store.Settings;
        EXPECT_FALSE(store.ReadOne(DeviceAddress, rkDips));
        EXPECT_FALSE(store.ReadEverything(DeviceAddress));
        // Clear returns nothing, so its refusal shows only in the comparison with the copies
        // below.
        store.Clear();
        EXPECT_FALSE(store.SaveToFile(refused));
        EXPECT_FALSE(store.LoadFromFile(saved));
        EXPECT_EQ(store.Archive, archive);
        EXPECT_EQ(store.Settings, settings);
        EXPECT_FALSE(QFileInfo::exists(refused));
    };
    duringBox = expectRefusals;

    ASSERT_TRUE(store.ReadEverything(DeviceAddress));
    expectRefusals();
    ASSERT_TRUE(waitForDone());
    // One check right after the start and one for each of the five blocks.
    EXPECT_EQ(checks, 6);
    EXPECT_EQ(device->requests().size(), 5u);
    EXPECT_EQ(doneCalls.size(), 1u);

    // The same calls work once the read is over, so the refusals above came from the running read.
    EXPECT_TRUE(store.SaveToFile(refused));
    store.Clear();
    EXPECT_EQ(store.Archive.Count(0), 0u);
}

TEST_F(Sequencer, CompletionHandlerMayStartTheNextRead) {
    store.OnDone = [this](TComDriver*) {
        doneCalls.push_back({nullptr, store.Reading(), store.ErrorCode, 0});
        // Only the first completion starts another read. Without this test each completion would
        // start one more, and the reads would not end.
        if (doneCalls.size() == 1) {
            EXPECT_TRUE(store.ReadOne(DeviceAddress, rkDaily));
        }
    };
    ASSERT_TRUE(store.ReadOne(DeviceAddress, rkSettings));
    ASSERT_TRUE(waitForDone(2));
    EXPECT_EQ(device->requests(), (std::vector<Request>{{7, 0xAC}, {7, 0xAE}}));
    EXPECT_EQ(doneCalls[1].errorCode, 0);
    expectKindMatchesDemo(rkDaily);
}

// A driver state and the percentage it stands for. The kind matters only in a whole read, where it
// tells how many blocks are already done.
struct ProgressCase {
    const char* name;
    uint8_t readAll;
    uint8_t kind;
    uint16_t received;
    int percent;
};

class SequencerProgress : public ::testing::TestWithParam<ProgressCase> {};

// Sets the fields directly and starts no read, so no device is needed.
TEST_P(SequencerProgress, IsTheShareOfTheReadReceived) {
    const ProgressCase& c = GetParam();
    TQV store;
    store.ReadAll = c.readAll;
    store.Kind = c.kind;
    store.Com->Received = c.received;
    EXPECT_EQ(store.Progress(), c.percent);
}

// One block is 32768 bytes, and fractions are cut off: 16383 bytes are 49.99 percent and show as
// 49. In a whole read each block is worth 20, and 4 - kind blocks are done, so kind 2 with 16384
// bytes gives 40 + 10 = 50. The echo cases count two bytes more than a block, the length of a
// request, and still show 100.
INSTANTIATE_TEST_SUITE_P(Cases, SequencerProgress,
                         ::testing::Values(ProgressCase{"OneBlockJustBelowHalf", 0, 1, 16383, 49},
                                           ProgressCase{"OneBlockComplete", 0, 3, 32768, 100},
                                           ProgressCase{"OneBlockWithEcho", 0, 0, 32770, 100},
                                           ProgressCase{"OneBlockNothingYet", 0, 4, 0, 0},
                                           ProgressCase{"WholeDeviceStart", 1, 4, 0, 0},
                                           ProgressCase{"WholeDeviceSettingsDone", 1, 4, 32768, 20},
                                           ProgressCase{"WholeDeviceDailyStart", 1, 3, 0, 20},
                                           ProgressCase{"WholeDeviceHalfway", 1, 2, 16384, 50},
                                           ProgressCase{"WholeDeviceLastBlockWithEcho", 1, 0, 32770,
                                                        100}),
                         named::CaseName{});

} // namespace
