#pragma once
// One wait on a descriptor that also ends at once on the driver's cancel event: every line
// (termios, QSerialPort on Unix, a converter's socket) waits through it.

#include <chrono>

namespace serial {

enum class WaitResult { Ready, TimedOut, Cancelled };

// Waits up to timeout, to the microsecond, for events on fd or for input on cancelFd (none
// when negative); a signal does not lengthen the wait. With Ready, revents holds fd's events.
WaitResult waitForEvents(int fd, short events, std::chrono::microseconds timeout, int cancelFd,
                         short& revents);

} // namespace serial
