#pragma once
// Parking of a worker thread between jobs. A thread announces that it parks and waits in one
// step under the lock, so a wake given in between is kept, and another thread can wait until
// this one has parked.

#include <condition_variable>
#include <mutex>

class ThreadPark {
public:
    // Starts as parked: a thread created parked runs nothing until it is first woken.
    ThreadPark() = default;
    ThreadPark(const ThreadPark&) = delete;
    ThreadPark& operator=(const ThreadPark&) = delete;

    // Called by the parking thread: waits until woken, or returns at once if a wake is pending
    // or the park is stopped.
    void park();
    // Called by any other thread; the wake is kept until the thread parks.
    void wake();
    bool isParked() const;
    // Returns once the thread has parked, or at once when the park is stopped.
    void waitUntilParked() const;
    // For the end: from now on no park and no wait for one blocks.
    void stop();

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool parked = true;
    bool wakePending = false;
    bool stopped = false;
};
