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
    EXPECT_FALSE(park.isParked());
}

TEST(ThreadPark, OtherThreadWaitsUntilParkedThenWakes) {
    ThreadPark park;
    park.wake(); // the worker is "running"
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        park.park(); // consumes the first wake
        for (int i = 0; i < 100; ++i) {
            ++rounds;
            park.park();
        }
    });
    for (int i = 0; i < 100; ++i) {
        park.waitUntilParked();
        EXPECT_TRUE(park.isParked());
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
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(secondParkReturned);
    park.wake();
    worker.join();
    EXPECT_TRUE(secondParkReturned);
}

} // namespace
