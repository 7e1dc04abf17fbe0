// Transactions against the in-memory line: what reaches the port and in which order.
#include "CompletionProbe.h"
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

namespace {

using named::PrintTo;

// Every test here gets a driver whose lines come from a shared script: the test fills the script,
// runs a transaction, then checks the completion, the driver's fields and the recorded events.
class FakeLineTransaction : public ::testing::Test {
protected:
    // The 20 ms wait keeps transactions that get no reply short; tests that need another phase to
    // dominate set their own WaitTime.
    FakeLineTransaction() : driver(fakeLineFactory(script)), probe(driver) {
        driver.SetPortMapping(0, QStringLiteral("/dev/fake0"));
        driver.WaitTime = 20;
    }

    // Runs one transaction and returns its completion.
    Completion transact(uint8_t address = 1, uint8_t command = 0xA0) {
        // Counting from the completions already seen lets a test call this several times. The
        // second check, for exactly one more, catches a transaction that reports its end twice.
        const size_t before = probe.completions.size();
        driver.StartTransaction(address, command);
        EXPECT_TRUE(probe.waitFor(before + 1, 10s));
        EXPECT_EQ(probe.completions.size(), before + 1);
        return probe.completions.back();
    }

    // The order of these three members matters: the script must exist before the driver takes its
    // factory, and the probe is built on the driver and so is destroyed before it.
    std::shared_ptr<FakeLineScript> script = std::make_shared<FakeLineScript>();
    TComDriver driver;
    CompletionProbe probe;
};

// The events expected at the default rate, as the fake line spells them. The tests compare whole
// strings, so a change of format there has to be repeated here.
const std::string Open = "open /dev/fake0";
const std::string Idle = "state 57600 rts=0 dtr=0";
const std::string Rts = "state 57600 rts=1 dtr=0";
const std::string Dtr = "state 57600 rts=0 dtr=1";
const std::string Write = "write 01 A0";
const std::string Close = "close";

struct LineControlCase {
    const char* name;
    uint8_t mode;
    Events events;
};

class LineControlOrder : public FakeLineTransaction,
                         public ::testing::WithParamInterface<LineControlCase> {};

TEST_P(LineControlOrder, SwitchesTheLineAroundTheWrite) {
    driver.LineControl = GetParam().mode;
    // No reply is scripted, so wrong data is the expected end; the case is about the order of
    // events alone.
    EXPECT_EQ(transact().result, TComDriver::ResultWrongData);
    EXPECT_EQ(script->events(), GetParam().events);
}

// The first state in each list is the one applied on opening. Modes 1 to 4 add one state before
// the write and one after it. Under mode 2 the state before the write equals the opening one,
// because RTS is already low, and the one after it raises RTS. Modes 0 and 7 add none.
INSTANTIATE_TEST_SUITE_P(
    Modes, LineControlOrder,
    ::testing::Values(
        LineControlCase{"Hardware", 0, {Open, Idle, Write, Close}},
        LineControlCase{"RtsOnWhileWriting", 1, {Open, Idle, Rts, Write, Idle, Close}},
        LineControlCase{"RtsOffWhileWriting", 2, {Open, Idle, Idle, Write, Rts, Close}},
        LineControlCase{"DtrOnWhileWriting", 3, {Open, Idle, Dtr, Write, Idle, Close}},
        LineControlCase{"DtrOffWhileWriting", 4, {Open, Idle, Idle, Write, Dtr, Close}},
        LineControlCase{"UnknownModeTouchesNothing", 7, {Open, Idle, Write, Close}}),
    named::CaseName{});

// Mode 2 ends with RTS high, and that level stays in PortConfig. The two transactions in mode 0
// then apply it once each on opening, as "rts=1", and do not change it around the write.
TEST_F(FakeLineTransaction, LevelLeftByAModeStaysAfterSwitchingToHardware) {
    driver.LineControl = 2;
    transact();
    driver.LineControl = 0;
    transact();
    transact();
    EXPECT_EQ(driver.PortConfig.dcb.RtsControl(), TDCB::ControlEnable);
    EXPECT_EQ(script->events(), (Events{Open, Idle, Idle, Write, Rts, Close, Open, Rts, Write,
                                        Close, Open, Rts, Write, Close}));
}

TEST_F(FakeLineTransaction, RequestCarriesAddressAndCommand) {
    driver.LineControl = 0;
    transact(7, 0xAE);
    // With line control 0 the log runs open, state, write, so the request stands at index 2.
    EXPECT_EQ(script->events().at(2), "write 07 AE");
}

TEST_F(FakeLineTransaction, PortNumberThreeOpensCom4) {
    driver.SetPortMapping(3, QStringLiteral("/dev/fake3"));
    driver.SetPortNumber(3);
    transact();
    EXPECT_EQ(script->events().at(0), "open /dev/fake3");
}

TEST_F(FakeLineTransaction, PortThatCannotOpenEndsAtOnceWithResultOne) {
    script->openFails = true;
    // A driver that waited for a reply after the failed open would need 2000 ms and miss the 1000
    // ms bound below.
    driver.WaitTime = 2000;
    const auto started = std::chrono::steady_clock::now();
    const Completion done = transact();
    EXPECT_LT(done.at - started, 1000ms);
    EXPECT_EQ(done.result, TComDriver::ResultPortError);
    EXPECT_FALSE(done.handleOpen);
    // The fake logs the attempt before it reports failure, so the open appears; no state, write or
    // close may follow it.
    EXPECT_EQ(script->events(), Events{Open});
    // The text is the mapped device path, a colon and the line's own errorText().
    EXPECT_EQ(driver.OpenError, QStringLiteral("/dev/fake0: No such file or directory"));
}

TEST_F(FakeLineTransaction, OpenErrorIsClearedByASuccessfulOpen) {
    script->openFails = true;
    // This first run fails and leaves an error text behind, without which the check for an empty
    // one would prove nothing.
    transact();
    script->openFails = false;
    transact();
    EXPECT_TRUE(driver.OpenError.isEmpty());
}

TEST_F(FakeLineTransaction, BaudRateOfTheIndexReachesTheLine) {
    driver.LineControl = 0;
    driver.SetBaudIndex(3);
    transact();
    EXPECT_EQ(script->events().at(1), "state 1200 rts=0 dtr=0");
}

TEST_F(FakeLineTransaction, NoWaitTimeMeansNoReadAfterTheWrite) {
    driver.WaitTime = 0;
    // A complete reply lies ready, so a driver that did read would end with ResultOk; wrong data
    // and a read count of 0 together show that it never looked.
    script->reply = {std::vector<uint8_t>(TComDriver::ReplySize, 0x11)};
    EXPECT_EQ(transact().result, TComDriver::ResultWrongData);
    EXPECT_EQ(script->readsAfterWrite(), 0);
}

TEST_F(FakeLineTransaction, StaleInputIsDrainedBeforeTheWriteAndNotCounted) {
    script->stale = std::vector<uint8_t>(3000, 0xEE);
    std::vector<uint8_t> reply(TComDriver::ReplySize);
    // Multiplying by 7 runs through all 256 byte values before repeating, so a block shifted by
    // leftover stale bytes cannot match: 3000 bytes are 184 past a multiple of 256.
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = uint8_t(i * 7);
    script->reply = {reply};
    const Completion done = transact();
    // Flushed bytes and bytes read before the write both count here, so the test does not depend
    // on which way the driver drains.
    EXPECT_EQ(script->bytesDiscardedBeforeWrite(), 3000);
    ASSERT_EQ(done.result, TComDriver::ResultOk);
    EXPECT_EQ(done.received, TComDriver::ReplySize);
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), driver.Buffer.get()));
}

// A reply of full length whose bytes reveal a shift. With seed 1 it starts 1, 8, 15, and byte 37
// is 260, which wraps to 4.
std::vector<uint8_t> block(uint8_t seed) {
    std::vector<uint8_t> bytes(TComDriver::ReplySize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + seed);
    return bytes;
}

// The first argument is taken by value, so the append changes a copy and the caller's vector stays
// as it was.
std::vector<uint8_t> join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using WrongData = TComDriver::WrongData;

// One reply and how it must be judged. The received count covers raw bytes, an echo included, so a
// block behind a two-byte echo counts 32770.
struct ReplyCase {
    const char* name;
    std::vector<uint8_t> reply;
    bool hangsUp;
    uint8_t result;
    WrongData cause;
    int received;
};

class FakeReply : public FakeLineTransaction, public ::testing::WithParamInterface<ReplyCase> {};

// The request is 01 A0; the reply comes in reads of at most 1024 bytes.
TEST_P(FakeReply, IsJudgedByItsLengthAndEcho) {
    const ReplyCase& c = GetParam();
    script->reply = {c.reply};
    script->hangsUpAfterReply = c.hangsUp;
    const Completion done = transact();
    EXPECT_EQ(done.result, c.result);
    EXPECT_EQ(driver.WrongDataCause, c.cause);
    EXPECT_EQ(done.received, c.received);
    // The same block is expected with or without an echo, so in EchoMatches the buffer must start
    // with 1, 8 and not with 01 A0.
    if (c.result == TComDriver::ResultOk) {
        const std::vector<uint8_t> expected = block(1);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), driver.Buffer.get()));
    }
}

// A block is 32768 bytes and the longest valid reply, with its echo, 32770, so counting stops at
// 32771. A hang-up after half a block is reported as LineClosed rather than Length, while one
// after a whole block leaves the result good.
INSTANTIATE_TEST_SUITE_P(
    Replies, FakeReply,
    ::testing::Values(
        ReplyCase{"Exact", block(1), false, 0, WrongData::None, 32768},
        ReplyCase{"EchoMatches", join({0x01, 0xA0}, block(1)), false, 0, WrongData::None, 32770},
        // Two bytes too many that are not the request: the block would be shifted.
        ReplyCase{"EchoDiffers", join({0xA0, 0x01}, block(1)), false, 2, WrongData::EchoMismatch,
                  32770},
        ReplyCase{"Short", std::vector<uint8_t>(32767, 1), false, 2, WrongData::Length, 32767},
        ReplyCase{"Nothing", {}, false, 2, WrongData::NoReply, 0},
        // The count stops one past the longest reply: no restart, whatever follows.
        ReplyCase{"TwiceTheLongestAndMore", std::vector<uint8_t>(65539, 3), false, 2,
                  WrongData::Length, 32771},
        ReplyCase{"HalfThenHangUp", std::vector<uint8_t>(16384, 4), true, 2, WrongData::LineClosed,
                  16384},
        ReplyCase{"WholeThenHangUp", block(1), true, 0, WrongData::None, 32768}),
    named::CaseName{});

TEST_F(FakeLineTransaction, ALineThatFloodsBeforeTheRequestGetsNoRequest) {
    script->input = FakeLineScript::Input::Endless;
    driver.WaitTime = 500;
    const Completion drained = transact();
    EXPECT_EQ(drained.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::EndlessInput);
    EXPECT_EQ(script->events().back(), Close);
    // The count only rises for reads that follow a write, so 0 also covers a request that was sent
    // and then read for.
    EXPECT_EQ(script->readsAfterWrite(), 0) << "no request goes out on a line that keeps talking";
}

TEST_F(FakeLineTransaction, ADrainThatNeverFallsQuietEndsWithinTwoSecondsAtAnyRate) {
    script->input = FakeLineScript::Input::Stream;
    for (const uint8_t baudIndex : {uint8_t(0), uint8_t(11)}) {
        SCOPED_TRACE(int(baudIndex));
        driver.SetBaudIndex(baudIndex);
        const auto started = std::chrono::steady_clock::now();
        const Completion done = transact();
        EXPECT_LT(done.at - started, 2000ms);
        EXPECT_EQ(done.result, TComDriver::ResultWrongData);
        EXPECT_EQ(driver.WrongDataCause, WrongData::EndlessInput);
    }
    // The script's counters are not reset when a line opens, so this one check covers both rates.
    EXPECT_EQ(script->readsAfterWrite(), 0);
}

TEST_F(FakeLineTransaction, AReplyThatNeverEndsIsCutOffAndTheLineDrainedWithinBounds) {
    // At 256000 baud and WaitTime 30 ms a reply may last 2 x 1.28 s + 33 x 30 ms + 250 ms = 3.8 s
    // after its first byte; the drain after it ends 1.5 s + 30 ms later at the most, since a byte
    // every 2 ms never leaves the line quiet.
    script->input = FakeLineScript::Input::Trickle;
    driver.SetBaudIndex(14);
    driver.WaitTime = 30;
    const auto started = std::chrono::steady_clock::now();
    const Completion done = transact();
    // The lower bound is the whole reply limit plus the drain, 5.3 s, which shows that the line
    // was drained after the cut.
    EXPECT_GT(done.at - started, 3800ms + 1500ms);
    EXPECT_LT(done.at - started, 7000ms);
    EXPECT_EQ(done.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::EndlessReply);
    EXPECT_GT(done.received, 100);
    // One byte per 2 ms gives at most about 1900 in 3.8 s, so it is the time limit and not the
    // length that ends this reply.
    EXPECT_LT(done.received, 32770);
}

// A cancel ends the transaction within milliseconds in every phase, with result 3.
struct CancelCase {
    const char* name;
    FakeLineScript::Input input;
    std::chrono::milliseconds openTakes;
    // Reached before the cancel is given.
    std::function<bool(const TComDriver&, const FakeLineScript&)> phase;
};

class FakeCancel : public FakeLineTransaction, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(FakeCancel, EndsTheTransactionWithResultThreeAtOnce) {
    const CancelCase& c = GetParam();
    script->input = c.input;
    script->openTakes = c.openTakes;
    // With 3 s of patience the wait for a reply cannot run out by itself inside the 150 ms allowed
    // after the cancel.
    driver.WaitTime = 3000;
    ASSERT_TRUE(driver.StartTransaction(1, 0xA0));
    // The phase is reached, then the cancel comes a little into it.
    ASSERT_TRUE(spinUntil([&] { return c.phase(driver, *script); }, 5s));
    std::this_thread::sleep_for(30ms);
    const auto cancelled = std::chrono::steady_clock::now();
    driver.AbortRequest = 1;
    ASSERT_TRUE(probe.waitFor(1));
    // 20 ms is the aim; the margin is for a loaded machine.
    EXPECT_LT(probe.completions[0].at - cancelled, 150ms);
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultAborted);
    EXPECT_FALSE(probe.completions[0].handleOpen);
}

// Each predicate becomes true from something the phase itself causes. The fake counts a line when
// it is constructed, before its slow open, and counts a read before it waits in silence, so both
// waits are still ahead or under way when the cancel comes.
INSTANTIATE_TEST_SUITE_P(
    Phases, FakeCancel,
    ::testing::Values(
        CancelCase{"WhileThePortOpens", FakeLineScript::Input::Scripted, 3000ms,
                   [](const TComDriver&, const FakeLineScript& s) { return s.linesMade() > 0; }},
        CancelCase{"WhileDraining", FakeLineScript::Input::Stream, 0ms,
                   [](const TComDriver& d, const FakeLineScript&) { return bool(d.Handle); }},
        CancelCase{
            "WhileWaitingForTheFirstByte", FakeLineScript::Input::Scripted, 0ms,
            [](const TComDriver&, const FakeLineScript& s) { return s.readsAfterWrite() > 0; }},
        CancelCase{"InMidReply", FakeLineScript::Input::Trickle, 0ms,
                   [](const TComDriver& d, const FakeLineScript&) { return d.Received > 10; }}),
    named::CaseName{});

TEST_F(FakeLineTransaction, StartTransactionClearsAnEarlierAbort) {
    // The flag is set while no transaction runs; were it kept, the complete reply below would end
    // as aborted.
    driver.AbortRequest = 1;
    script->reply = {std::vector<uint8_t>(TComDriver::ReplySize, 0x22)};
    EXPECT_EQ(transact().result, TComDriver::ResultOk);
}

} // namespace
