#include "ThreadPark.h"

ThreadPark::ThreadPark(std::function<void()> body) : body(std::move(body)) {}

ThreadPark::~ThreadPark() {
    join();
}

void ThreadPark::park() {
    std::unique_lock lock(mutex);
    if (!wakePending && !stopped) {
        parked = true;
        changed.notify_all();
        changed.wait(lock, [this] { return wakePending || stopped; });
    }
    wakePending = false;
    parked = false;
}

void ThreadPark::wake() {
    std::lock_guard lock(mutex);
    wakePending = true;
    // Not parked from this moment on, so nobody mistakes a woken thread for an idle one.
    parked = false;
    // Its first park waits for this lock and finds the wake.
    if (body && !worker.joinable() && !stopped)
        worker = std::thread(body);
    changed.notify_all();
}

bool ThreadPark::isParked() const {
    std::lock_guard lock(mutex);
    return parked;
}

void ThreadPark::waitUntilParked() const {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return parked || stopped; });
}

void ThreadPark::stop() {
    std::lock_guard lock(mutex);
    stopped = true;
    changed.notify_all();
}

void ThreadPark::join() {
    // Once stopped, no wake makes a worker: the one taken here is the last.
    stop();
    std::thread ending;
    {
        std::lock_guard lock(mutex);
        ending = std::move(worker);
    }
    if (ending.joinable())
        ending.join();
}

std::thread::id ThreadPark::workerId() const {
    std::lock_guard lock(mutex);
    return worker.get_id();
}
