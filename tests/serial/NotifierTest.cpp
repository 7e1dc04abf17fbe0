// Hand-over of a transaction's end from the driver thread through the notifier.
#include "CompletionProbe.h"
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"
#include "serial/ExecuteNotifyEvent.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

using named::PrintTo;

std::shared_ptr<FakeLineScript> silentLine() {
    return std::make_shared<FakeLineScript>();
}

// The failed open ends a transaction with ResultPortError before any wait for a reply, which suits
// tests that care only about the hand-over.
std::shared_ptr<FakeLineScript> missingPort() {
    auto script = std::make_shared<FakeLineScript>();
    script->openFails = true;
    return script;
}

// The driver may be idle while its notifier is still delivering, so both must be parked before a
// transaction counts as fully over.
bool bothParked(const TComDriver& driver) {
    return driver.IsParked() && driver.Notifier->IsParked();
}

TEST(Notifier, EachTransactionCompletesOnceOnTheHomeThread) {
    TComDriver driver(fakeLineFactory(missingPort()));
    CompletionProbe probe(driver);
    for (size_t n = 1; n <= 3; ++n) {
        driver.StartTransaction(1, 0xA0);
        ASSERT_TRUE(probe.waitFor(n));
    }
    // The condition never holds, so this spins for the full 50 ms and gives a surplus completion
    // time to show up before the count is checked.
    spinUntil([] { return false; }, 50ms);
    ASSERT_EQ(probe.completions.size(), 3u);
    for (const Completion& c : probe.completions) {
        EXPECT_EQ(c.sender, &driver);
        EXPECT_EQ(c.thread, QCoreApplication::instance()->thread());
        // By the time the closure runs, the driver must already be parked; that is what lets a
        // closure start another transaction on it.
        EXPECT_TRUE(c.driverParked);
        EXPECT_FALSE(c.handleOpen);
        EXPECT_EQ(c.result, TComDriver::ResultPortError);
    }
}

struct DeliveryCase {
    const char* name;
    bool synchronized;
    bool onHomeThread;
};

class NotifyDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(NotifyDelivery, RunsTheClosureWhereAskedWithTheDriverAsSender) {
    TComDriver driver(fakeLineFactory(silentLine()));
    std::atomic<bool> ran{false};
    // These two are plain variables. They are written before the atomic flag is set and read only
    // after it is seen true, so the flag must stay the last write in the closure.
    QThread* ranOnQt = nullptr;
    std::thread::id ranOn;
    std::atomic<TComDriver*> sender{nullptr};
    // Notify belongs to the driver thread; any thread but the home thread stands in for it.
    std::thread caller([&] {
        driver.Notifier->Notify(GetParam().synchronized, [&](TComDriver* s) {
            sender = s;
            ranOnQt = QThread::currentThread();
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    // The synchronized closure runs on this very thread, so it has to spin before joining: a join
    // first would keep the closure from ever running if the caller waits for it.
    ASSERT_TRUE(spinUntil([&] { return ran.load(); }, 5s));
    caller.join();
    EXPECT_EQ(sender.load(), &driver);
    if (GetParam().onHomeThread)
        EXPECT_EQ(ranOnQt, QCoreApplication::instance()->thread());
    else
        EXPECT_EQ(ranOn, driver.Notifier->ThreadId());
}

INSTANTIATE_TEST_SUITE_P(Modes, NotifyDelivery,
                         ::testing::Values(DeliveryCase{"Synchronized", true, true},
                                           DeliveryCase{"OnItsOwnThread", false, false}),
                         named::CaseName{});

TEST(Notifier, EmptyClosureEndsUnseenAndTheNextIsServed) {
    auto script = silentLine();
    TComDriver driver(fakeLineFactory(script));
    driver.WaitTime = 10;
    driver.LineControl = 0;
    driver.StartTransaction(1, 0xA0);
    // With no closure set, nothing reports the end of the transaction; the parked state of both
    // threads is the only sign to wait for.
    ASSERT_TRUE(spinUntil([&] { return bothParked(driver); }, 5s));
    EXPECT_FALSE(driver.Handle);
    EXPECT_EQ(script->events().back(), "close");

    CompletionProbe probe(driver);
    driver.StartTransaction(1, 0xA4);
    ASSERT_TRUE(probe.waitFor(1));
    // The script gathers events over both transactions. The last one is the closing of the port,
    // so the request stands just before it.
    EXPECT_EQ(script->events().at(script->events().size() - 2), "write 01 A4");
}

TEST(Notifier, ClosureMayStartTheNextTransaction) {
    const std::array<uint8_t, 5> commands{0xAC, 0xAE, 0xA8, 0xA4, 0xA0};
    auto script = silentLine();
    TComDriver driver(fakeLineFactory(script));
    driver.WaitTime = 10;
    driver.LineControl = 0;
    // Index of the next command to send. It starts at 1 because commands[0] is sent below;
    // completions one to four send the other four, and the fifth finds the index at 5 and ends the
    // chain.
    size_t started = 1;
    CompletionProbe probe(driver, [&](TComDriver* sender) {
        if (started < commands.size())
            sender->StartTransaction(1, commands[started++]);
    });
    driver.StartTransaction(1, commands[0]);
    ASSERT_TRUE(probe.waitFor(commands.size()));
    spinUntil([] { return false; }, 50ms);
    ASSERT_EQ(probe.completions.size(), commands.size());
    std::vector<std::string> writes;
    for (const std::string& e : script->events())
        if (e.rfind("write", 0) == 0)
            writes.push_back(e);
    EXPECT_EQ(writes, (std::vector<std::string>{"write 01 AC", "write 01 AE", "write 01 A8",
                                                "write 01 A4", "write 01 A0"}));
    for (const Completion& c : probe.completions)
        EXPECT_TRUE(c.driverParked);
}

TEST(Notifier, NextCompletionWaitsUntilTheRunningOneHasReturned) {
    TComDriver driver(fakeLineFactory(missingPort()));
    size_t seenInsideFirst = 0;
    // The closure needs the probe that is still being built around it, so it goes through this
    // pointer, which must be set before the first transaction starts.
    CompletionProbe* self = nullptr;
    CompletionProbe probe(driver, [&](TComDriver* sender) {
        // The probe records a completion before it calls the closure, so the size is 1 inside the
        // first call. The second call returns here, or each completion would start another
        // transaction.
        if (self->completions.size() != 1)
            return;
        // Like a modal box: the next transaction ends while this closure still runs its own
        // event loop, and its completion must wait.
        sender->StartTransaction(1, 0xA4);
        // Events are served for 200 ms while this closure is still running. A nested delivery of
        // the second completion would raise the count read next to 2.
        spinUntil([] { return false; }, 200ms);
        seenInsideFirst = self->completions.size();
    });
    self = &probe;
    driver.StartTransaction(1, 0xA0);
    ASSERT_TRUE(probe.waitFor(2));
    EXPECT_EQ(seenInsideFirst, 1u);
    EXPECT_GE(probe.completions[1].at - probe.completions[0].at, 200ms);
}

TEST(Notifier, FailingClosureDoesNotStopLaterDeliveries) {
    TComDriver driver(fakeLineFactory(missingPort()));
    std::atomic<bool> threw{false};
    driver.OnComplete = [&](TComDriver*) {
        threw = true;
        throw std::runtime_error("closure failed");
    };
    driver.StartTransaction(1, 0xA0);
    // The flag is set before the throw, so it alone does not show that the notifier has dealt with
    // the exception; waiting for both to park does.
    ASSERT_TRUE(spinUntil([&] { return threw && bothParked(driver); }, 5s));

    CompletionProbe probe(driver);
    driver.StartTransaction(1, 0xA0);
    EXPECT_TRUE(probe.waitFor(1));
}

TEST(Notifier, DriverDestroyedWithoutEverRunningEndsAtOnceUntouched) {
    auto script = silentLine();
    // Declared outside the driver's scope, so that a closure delivered after the destructor would
    // still have something valid to write to.
    bool called = false;
    const auto started = std::chrono::steady_clock::now();
    {
        TComDriver driver(fakeLineFactory(script));
        driver.OnComplete = [&](TComDriver*) { called = true; };
        EXPECT_TRUE(bothParked(driver));
    }
    spinUntil([] { return false; }, 20ms);
    // The second includes the 20 ms spin above, so a destructor that sat waiting for a thread or a
    // time-out would overrun it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(called);
    // Not even a line was made: the factory is not called until a transaction needs it.
    EXPECT_EQ(script->linesMade(), 0);
    EXPECT_TRUE(script->events().empty());
}

} // namespace
