#pragma once
// Charts and reports are drawn with Qt's widgets, which live on the main thread only. The
// main thread runs the drawings that workers hand over, one at a time, until closed; a worker
// waits for its bytes. The hand-over is a queue under a mutex of ours, so that every hand-over
// is visible to the thread sanitizer.

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace web {

class Drawing {
public:
    // From a worker thread. nullopt once closed or after the time limit.
    std::optional<QByteArray> draw(std::function<QByteArray()> job,
                                   std::chrono::milliseconds limit = std::chrono::seconds(30));
    // On the main thread: runs the drawings as they come, until close().
    void runUntilClosed();
    // From any thread: lets every waiting worker go and ends runUntilClosed.
    void close();

private:
    struct Job {
        std::function<QByteArray()> work;
        std::optional<QByteArray> bytes;
    };
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::shared_ptr<Job>> Pending;
    bool Closed = false;
};

} // namespace web
