/*
 * Keeps an atomic byte and a non-blocking eventfd in step, so one assignment changes the value
 * read and wakes or quiets a poll.
 */
#include "AbortFlag.h"

#include <sys/eventfd.h>
#include <unistd.h>

AbortFlag::AbortFlag() : Fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

AbortFlag::~AbortFlag() {
    if (Fd >= 0)
        ::close(Fd);
}

AbortFlag& AbortFlag::operator=(uint8_t value) {
    Value = value ? 1 : 0;
    if (Fd < 0)
        return *this;
    if (value) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(Fd, &one, sizeof one);
    } else {
        uint64_t count = 0;
        // One read resets the whole count, however often the flag was set.
        [[maybe_unused]] const auto taken = ::read(Fd, &count, sizeof count);
    }
    return *this;
}
