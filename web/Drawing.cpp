/*
 * Hands drawing jobs from waiting worker threads to the one thread inside runUntilClosed, through
 * a shared queue whose single condition variable signals new jobs, finished jobs and closing
 * alike.
 */
#include "Drawing.h"

namespace web {

std::optional<QByteArray> Drawing::draw(std::function<QByteArray()> work,
                                        std::chrono::milliseconds limit) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    std::unique_lock wait(Lock);
    if (Closed)
        return std::nullopt;
    Pending.push_back(job);
    // All waiters are woken because workers and the drawing thread share the variable: a single
    // wake-up could reach another worker and leave the job unseen.
    Changed.notify_all();
    Changed.wait_for(wait, limit, [&] { return Closed || job->bytes.has_value(); });
    // A job given up on is dropped if it has not started; one that runs finishes unseen.
    std::erase(Pending, job);
    return job->bytes;
}

void Drawing::runUntilClosed() {
    std::unique_lock wait(Lock);
    for (;;) {
        Changed.wait(wait, [this] { return Closed || !Pending.empty(); });
        if (Closed)
            return;
        const std::shared_ptr<Job> job = Pending.front();
        Pending.pop_front();
        // Unlocked while drawing, so that workers can still queue jobs or time out.
        wait.unlock();
        QByteArray bytes = job->work();
        wait.lock();
        job->bytes = std::move(bytes);
        Changed.notify_all();
    }
}

void Drawing::close() {
    const std::lock_guard guard(Lock);
    Closed = true;
    Changed.notify_all();
}

} // namespace web
