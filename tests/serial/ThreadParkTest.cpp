// The park/wake primitive of the driver and notifier threads.
#include "serial/ThreadPark.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(ThreadPark, StartsParked) {
    ThreadPark park;
    EXPECT_TRUE(park.isParked());
}

TEST(ThreadPark, WakeGivenBeforeTheWaitIsKept) {
    ThreadPark park;
    park.wake();
    EXPECT_FALSE(park.isParked());
    std::thread worker([&] { park.park(); });
    worker.join(); // would hang if the wake were lost
    // A worker that has taken its wake counts as running, even after its thread has ended, until
    // it parks again.
    EXPECT_FALSE(park.isParked());
}

TEST(ThreadPark, OtherThreadWaitsUntilParkedThenWakes) {
    ThreadPark park;
    park.wake(); // the worker is "running"
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        // The wake given before the thread started is taken here, so the loop begins at once and
        // stops at its own park with rounds at 1.
        park.park(); // consumes the first wake
        for (int i = 0; i < 100; ++i) {
            ++rounds;
            park.park();
        }
    });
    for (int i = 0; i < 100; ++i) {
        park.waitUntilParked();
        EXPECT_TRUE(park.isParked());
        // Waiting for the park makes the count exact: in pass i = 0 the worker has counted once
        // and is parked again. The last of the 100 wakes lets it leave the loop, so join returns.
        EXPECT_EQ(rounds, i + 1);
        park.wake();
    }
    worker.join();
    EXPECT_EQ(rounds, 100);
}

TEST(ThreadPark, WakeDoesNotPileUp) {
    ThreadPark park;
    park.wake();
    park.wake();
    std::atomic<bool> secondParkReturned{false};
    std::thread worker([&] {
        park.park();
        park.park();
        secondParkReturned = true;
    });
    park.waitUntilParked();
    // Time for a second wake, had it been kept, to let the worker through its second park.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(secondParkReturned);
    park.wake();
    worker.join();
    EXPECT_TRUE(secondParkReturned);
}

// A park that owns its worker makes it at the first wake only, and makes none once stopped.
TEST(ThreadPark, MakesItsWorkerAtTheFirstWake) {
    std::atomic<int> rounds{0};
    // The worker needs the park that is still being constructed, so it goes through a pointer. The
    // pointer is set before the first wake, when no worker exists yet.
    ThreadPark* parkOfWorker = nullptr;
    ThreadPark park([&] {
        while (true) {
            parkOfWorker->park();
            if (rounds == 2)
                return;
            ++rounds;
        }
    });
    parkOfWorker = &park;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(park.workerId(), std::thread::id());
    EXPECT_TRUE(park.isParked());
    EXPECT_EQ(rounds, 0);
    park.wake();
    const std::thread::id first = park.workerId();
    EXPECT_NE(first, std::thread::id());
    park.waitUntilParked();
    EXPECT_EQ(rounds, 1);
    park.wake();
    park.waitUntilParked();
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(park.workerId(), first) << "a second wake made a second worker";
    // The worker returns only when park lets it go with rounds at 2, so join must bring it out of
    // its wait.
    park.join();
    EXPECT_EQ(park.workerId(), std::thread::id());
}

TEST(ThreadPark, MakesNoWorkerOnceStopped) {
    std::atomic<bool> ran{false};
    ThreadPark park([&] { ran = true; });
    park.stop();
    park.wake();
    EXPECT_EQ(park.workerId(), std::thread::id());
    // With no worker made, join has nothing to wait for and must still return.
    park.join();
    EXPECT_FALSE(ran);
}

} // namespace
