#pragma once
// Work on a thread of its own, so that a window never waits for a history that is slow, far or
// locked: the answer comes back on the thread that asked.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace history {

class BackgroundTask {
public:
    // Ends soon (a wait for a lock or a server within a few milliseconds) once stop rises.
    using Work = std::function<void(const std::atomic<bool>& stop)>;
    using Done = std::function<void()>;

    // Runs work on a worker thread; done then runs once on this thread's event loop, unless
    // this object is gone by then. What work leaves behind is done's to read: the thread has
    // ended by then. done must not destroy this object.
    BackgroundTask(Work work, Done done);
    // Raises the stop flag and waits for the thread; nothing is delivered after.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

private:
    // Told by the worker, on this thread, that the work is over.
    class Arrival : public QObject {
    public:
        explicit Arrival(BackgroundTask& task) : Task(task) {}
        void customEvent(QEvent* ready) override;

    private:
        BackgroundTask& Task;
    };

    void deliver();

    Done Deliver;
    std::atomic<bool> Stop{false};
    std::unique_ptr<Arrival> Notice;
    std::thread Worker;
};

} // namespace history
