/*
 * Turns the watched signals into a flag and a wake-up of the event loop. The handler sets the flag
 * and writes to a pipe, whose notifier calls pipeReadable on the loop. Flag and pipe belong to the
 * whole process, so only one watch may exist at a time.
 */
#include "InterruptWatch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

int wakePipe[2] = {-1, -1};
std::atomic<bool> signalSeen{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Ctrl-C, and what systemctl stop, timeout and a closed terminal send.
constexpr int watchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int) {
    signalSeen.store(true);
    // The write may change errno under the code that was interrupted, so it is put back.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : OnInterrupt(std::move(onInterrupt)) {
    signalSeen.store(false);
    // Non-blocking, so that neither the handler nor the draining loop can hang. Without a pipe no
    // handler is installed.
    if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    Notifier = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    connect(Notifier.get(), &QSocketNotifier::activated, this, &InterruptWatch::pipeReadable);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int number : watchedSignals)
        sigaction(number, &action, nullptr);
}

InterruptWatch::~InterruptWatch() {
    // Handlers go first, so that none writes to a closed descriptor.
    for (const int number : watchedSignals)
        signal(number, SIG_DFL);
    Notifier.reset();
    for (int& fd : wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool InterruptWatch::interrupted() const {
    return Interrupted || signalSeen.load();
}

const std::atomic<bool>& InterruptWatch::flag() const {
    return signalSeen;
}

void InterruptWatch::pipeReadable() {
    char bytes[16];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
    if (Interrupted)
        return;
    Interrupted = true;
    if (OnInterrupt)
        OnInterrupt();
}

} // namespace cli
