#pragma once
// Ctrl-C, SIGTERM or SIGHUP for a running read: the signal handler only writes a byte into a
// pipe, and the main thread's event loop sees it through a socket notifier. A second signal
// ends the tool at once.

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <functional>
#include <memory>

namespace cli {

class InterruptWatch : public QObject {
public:
    // onInterrupt runs on the main thread, once, at the first of those signals.
    explicit InterruptWatch(std::function<void()> onInterrupt = {});
    ~InterruptWatch() override;
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True from the moment the signal arrives, also while the event loop does not run.
    bool interrupted() const;
    // The same, for work that checks it on its own (the history's statements).
    const std::atomic<bool>& flag() const;
    void setOnInterrupt(std::function<void()> onInterrupt) { OnInterrupt = std::move(onInterrupt); }

private:
    void pipeReadable();

    std::unique_ptr<QSocketNotifier> Notifier;
    std::function<void()> OnInterrupt;
    bool Interrupted = false;
};

} // namespace cli
