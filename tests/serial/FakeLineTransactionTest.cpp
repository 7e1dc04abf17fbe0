// Transactions against the in-memory line: what reaches the port and in which order.
#include "CompletionProbe.h"
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

namespace {

using named::PrintTo;

class FakeLineTransaction : public ::testing::Test {
protected:
    FakeLineTransaction() : driver(fakeLineFactory(script)), probe(driver) {
        driver.SetPortMapping(0, QStringLiteral("/dev/fake0"));
        driver.WaitTime = 20;
    }

    // Runs one transaction and returns its completion.
    Completion transact(uint8_t address = 1, uint8_t command = 0xA0) {
        const size_t before = probe.completions.size();
        driver.StartTransaction(address, command);
        EXPECT_TRUE(probe.waitFor(before + 1));
        EXPECT_EQ(probe.completions.size(), before + 1);
        return probe.completions.back();
    }

    std::shared_ptr<FakeLineScript> script = std::make_shared<FakeLineScript>();
    TComDriver driver;
    CompletionProbe probe;
};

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
    EXPECT_EQ(transact().result, TComDriver::ResultWrongData);
    EXPECT_EQ(script->events(), GetParam().events);
}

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
    driver.WaitTime = 2000;
    const auto started = std::chrono::steady_clock::now();
    const Completion done = transact();
    EXPECT_LT(done.at - started, 1000ms);
    EXPECT_EQ(done.result, TComDriver::ResultPortError);
    EXPECT_FALSE(done.handleOpen);
    EXPECT_EQ(script->events(), Events{Open});
    EXPECT_EQ(driver.OpenError, QStringLiteral("/dev/fake0: No such file or directory"));
}

TEST_F(FakeLineTransaction, OpenErrorIsClearedByASuccessfulOpen) {
    script->openFails = true;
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
    script->reply = {std::vector<uint8_t>(TComDriver::ReplySize, 0x11)};
    EXPECT_EQ(transact().result, TComDriver::ResultWrongData);
    EXPECT_EQ(script->readsAfterWrite(), 0);
}

TEST_F(FakeLineTransaction, StaleInputIsDrainedBeforeTheWriteAndNotCounted) {
    script->stale = std::vector<uint8_t>(3000, 0xEE);
    std::vector<uint8_t> reply(TComDriver::ReplySize);
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = uint8_t(i * 7);
    script->reply = {reply};
    const Completion done = transact();
    EXPECT_EQ(script->bytesReadBeforeWrite(), 3000);
    ASSERT_EQ(done.result, TComDriver::ResultOk);
    EXPECT_EQ(done.received, TComDriver::ReplySize);
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), driver.Buffer.get()));
}

TEST_F(FakeLineTransaction, EndlessInputIsDrainedOnlySoFarAndEndsTheReply) {
    script->input = FakeLineScript::Input::Endless;
    driver.WaitTime = 500;
    const auto started = std::chrono::steady_clock::now();
    const Completion done = transact();
    EXPECT_LT(done.at - started, 2000ms);
    EXPECT_EQ(done.result, TComDriver::ResultWrongData);
    EXPECT_EQ(script->bytesReadBeforeWrite(), 64 * 1024);
    // Every read after the write brought 1024 bytes; the reply ends past 4 echoed replies.
    EXPECT_EQ(script->readsAfterWrite(), 4 * 32770 / 1024 + 1);
    EXPECT_EQ(script->events().back(), Close);
}

TEST_F(FakeLineTransaction, AbortEndsAReplyThatNeverPauses) {
    script->input = FakeLineScript::Input::Trickle;
    driver.WaitTime = 1000;
    driver.StartTransaction(1, 0xA0);
    ASSERT_TRUE(spinUntil([&] { return driver.Received > 10; }, 5s));
    EXPECT_TRUE(driver.Handle);
    const auto aborted = std::chrono::steady_clock::now();
    driver.AbortRequest = 1;
    ASSERT_TRUE(probe.waitFor(1));
    EXPECT_LT(probe.completions[0].at - aborted, 500ms);
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultAborted);
    EXPECT_FALSE(probe.completions[0].handleOpen);
}

TEST_F(FakeLineTransaction, StartTransactionClearsAnEarlierAbort) {
    driver.AbortRequest = 1;
    script->reply = {std::vector<uint8_t>(TComDriver::ReplySize, 0x22)};
    EXPECT_EQ(transact().result, TComDriver::ResultOk);
}

} // namespace
