#pragma once
// Parking of a worker thread between jobs. A thread announces that it parks and waits in one
// step under the lock, so a wake given in between is kept, and another thread can wait until
// this one has parked. A park given the worker's body makes the worker itself at the first
// wake: a driver that never reads, or a notifier that only posts to the home thread, costs no
// thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ThreadPark {
public:
    // Starts as parked: a thread created parked runs nothing until it is first woken.
    ThreadPark() = default;
    // The worker, made at the first wake, begins body parked, with that wake pending.
    explicit ThreadPark(std::function<void()> body);
    // Ends the worker it made: see join.
    ~ThreadPark();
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
    // For the end: from now on no park and no wait for one blocks, and no worker is made.
    void stop();
    // Stops, then waits until the worker it made has ended; from any thread but the worker.
    void join();
    // The worker's id, or no thread's while none runs.
    std::thread::id workerId() const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool parked = true;
    bool wakePending = false;
    bool stopped = false;
    std::function<void()> body;
    std::thread worker;
};
