// Ways to end or misuse a driver that must never hang: destroying it in mid-transaction or
// from inside its own completion, and starting a transaction before the last one completed.
#include "CompletionProbe.h"
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::shared_ptr<FakeLineScript> script(FakeLineScript::Input input, bool openFails = false) {
    auto s = std::make_shared<FakeLineScript>();
    s->input = input;
    s->openFails = openFails;
    return s;
}

int threadsOfThisProcess() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// A window that is never asked to read costs no thread of its driver: the driver's thread comes
// with the first transaction, and the notifier's own never, since completions go to the home
// thread.
TEST(DriverLifetime, ItsThreadComesWithTheFirstTransaction) {
    // The thread sanitizer starts a thread of its own at the first thread made.
    std::thread([] {}).join();
    const int before = threadsOfThisProcess();
    auto driver =
        std::make_unique<TComDriver>(fakeLineFactory(script(FakeLineScript::Input::Scripted)));
    driver->WaitTime = 10;
    EXPECT_EQ(threadsOfThisProcess(), before);
    bool completed = false;
    driver->OnComplete = [&](TComDriver*) { completed = true; };
    for (int transaction = 0; transaction < 2; ++transaction) {
        completed = false;
        ASSERT_TRUE(driver->StartTransaction(1, 0xA0));
        EXPECT_EQ(threadsOfThisProcess(), before + 1);
        ASSERT_TRUE(spinUntil([&] { return completed; }, 5s));
    }
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    driver.reset();
    // A joined thread leaves the process's list a moment after the join returns.
    EXPECT_TRUE(spinUntil([&] { return threadsOfThisProcess() == before; }, 5s));
}

TEST(DriverLifetime, DestroyingItInMidTransactionAbortsAndDropsTheCompletion) {
    auto driver =
        std::make_unique<TComDriver>(fakeLineFactory(script(FakeLineScript::Input::Trickle)));
    driver->WaitTime = 3000;
    int completions = 0;
    driver->OnComplete = [&](TComDriver*) { ++completions; };
    ASSERT_TRUE(driver->StartTransaction(1, 0xA0));
    ASSERT_TRUE(spinUntil([&] { return driver->Received > 10; }, 5s));
    const auto started = std::chrono::steady_clock::now();
    driver.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    spinUntil([] { return false; }, 100ms);
    EXPECT_EQ(completions, 0);
}

TEST(DriverLifetime, DestroyingItWhileItsCompletionWaitsForThisThreadDropsIt) {
    auto driver = std::make_unique<TComDriver>(
        fakeLineFactory(script(FakeLineScript::Input::Scripted, true)));
    int completions = 0;
    driver->OnComplete = [&](TComDriver*) { ++completions; };
    ASSERT_TRUE(driver->StartTransaction(1, 0xA0));
    // No events are processed meanwhile, so the completion waits for this thread.
    std::this_thread::sleep_for(200ms);
    driver.reset();
    spinUntil([] { return false; }, 100ms);
    EXPECT_EQ(completions, 0);
}

TEST(DriverLifetime, ItMayBeDestroyedFromInsideItsOwnCompletion) {
    auto driver = std::make_unique<TComDriver>(
        fakeLineFactory(script(FakeLineScript::Input::Scripted, true)));
    uint8_t result = 0xFF;
    bool destroyed = false;
    driver->OnComplete = [&](TComDriver* sender) {
        result = sender->Result;
        driver.reset();
        destroyed = true;
    };
    ASSERT_TRUE(driver->StartTransaction(1, 0xA0));
    ASSERT_TRUE(spinUntil([&] { return destroyed; }, 5s));
    spinUntil([] { return false; }, 50ms);
    EXPECT_EQ(result, TComDriver::ResultPortError);
}

TEST(DriverLifetime, AStartBeforeTheLastCompletionIsRefused) {
    TComDriver driver(fakeLineFactory(script(FakeLineScript::Input::Scripted)));
    driver.WaitTime = 100;
    CompletionProbe probe(driver);
    ASSERT_TRUE(driver.StartTransaction(1, 0xA0));
    EXPECT_FALSE(driver.StartTransaction(1, 0xA4));
    ASSERT_TRUE(probe.waitFor(1));
    spinUntil([] { return false; }, 150ms);
    EXPECT_EQ(probe.completions.size(), 1u);
    // Once the completion has come the driver takes the next one.
    ASSERT_TRUE(driver.StartTransaction(1, 0xA4));
    ASSERT_TRUE(probe.waitFor(2));
}

} // namespace
