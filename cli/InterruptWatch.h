#pragma once
// Ctrl-C, SIGTERM or SIGHUP for a running read: the signal handler only writes a byte into a
// pipe, and the main thread's event loop sees it through a socket notifier. A second signal
// ends the tool at once.

#include <QObject>
#include <QSocketNotifier>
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

    bool interrupted() const { return Interrupted; }
    void setOnInterrupt(std::function<void()> onInterrupt) { OnInterrupt = std::move(onInterrupt); }

private:
    void pipeReadable();

    std::unique_ptr<QSocketNotifier> Notifier;
    std::function<void()> OnInterrupt;
    bool Interrupted = false;
};

} // namespace cli
