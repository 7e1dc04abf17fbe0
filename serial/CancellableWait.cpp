/*
 * Waits with ppoll on the line and, if given, the cancel descriptor, against a deadline fixed once
 * at the start.
 */
#include "CancellableWait.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <poll.h>

namespace serial {

WaitResult waitForEvents(int fd, short events, std::chrono::microseconds timeout, int cancelFd,
                         short& revents) {
    pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    const auto deadline =
        std::chrono::steady_clock::now() + std::max(timeout, std::chrono::microseconds(0));
    for (;;) {
        // Worked out anew on each round, so a wait resumed after a signal gets just the rest of
        // its time; never negative, which ppoll would refuse.
        const int64_t left =
            std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     deadline - std::chrono::steady_clock::now())
                                     .count());
        const timespec limit{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
        const int ready = ::ppoll(fds, cancelFd >= 0 ? 2 : 1, &limit, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        // Looked at before fd, so a cancel wins when both are ready.
        if (ready > 0 && cancelFd >= 0 && fds[1].revents)
            return WaitResult::Cancelled;
        if (ready <= 0)
            return WaitResult::TimedOut;
        // May also hold POLLERR or POLLHUP, which poll reports unasked.
        revents = fds[0].revents;
        return WaitResult::Ready;
    }
}

} // namespace serial
