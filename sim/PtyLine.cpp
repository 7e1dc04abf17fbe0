/*
 * Runs the device end of a pseudo-terminal. open() creates the terminal pair in raw mode plus a
 * pipe, and read() and write() poll the master together with that pipe, so a byte from stop() ends
 * their waits. Nothing reads the byte back, so a stop stays in force until close(). Bytes are
 * written to the master, and the master is closed, under LineMutex, which keeps the descriptor
 * from vanishing in the middle of a write.
 */
#include "PtyLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t unpacedChunk = 4096;
constexpr int injectStallMs = 5000;

// Without raw mode the line discipline echoes and translates the bytes.
bool setRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// Marks the descriptor closed with -1, so close() may follow hangUp(), a failed open() or an
// earlier close() without closing a number that has since been reused.
void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Rounds up so that a wait can't end before its due time: 0.2 ms left gives 1. A time already past
// gives 0, since poll() takes a negative timeout as no limit.
int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace

PtyLine::PtyLine(int baud, int bitsPerByte) : Baud(baud), BitsPerByte(std::max(bitsPerByte, 1)) {}

PtyLine::~PtyLine() {
    close();
}

bool PtyLine::open(StartFailure& failure) {
    const auto fail = [&](const char* what, const std::string& file = {}) {
        // errno is saved before close(), whose system calls may overwrite it.
        failure = {what, file, errno};
        close();
        return false;
    };
    Master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (Master < 0)
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot open a pseudo-terminal"));
    char name[128];
    if (grantpt(Master) != 0 || unlockpt(Master) != 0 || ptsname_r(Master, name, sizeof name) != 0)
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot prepare the pseudo-terminal"));
    Slave = name;
    if (!setRaw(Master))
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot set the pseudo-terminal to raw mode"));
    SlaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (SlaveHold < 0)
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot open %1"), Slave);
    if (!setRaw(SlaveHold))
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot set %1 to raw mode"), Slave);
    int wake[2];
    // Non-blocking, so repeated calls of stop() can't hang on a full pipe; the bytes already in it
    // keep it readable.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(ZIDAVE_SIM_TEXT("sim", "cannot create a pipe"));
    WakeRead = wake[0];
    WakeWrite = wake[1];
    return true;
}

void PtyLine::close() {
    {
        std::lock_guard lock(LineMutex);
        closeFd(Master);
        closeFd(SlaveHold);
    }
    // The wake pipe is not under the lock, so threads that wait on it must have ended by now.
    closeFd(WakeRead);
    closeFd(WakeWrite);
}

void PtyLine::stop() {
    if (WakeWrite >= 0) {
        const char wake = 1;
        [[maybe_unused]] const auto ignored = ::write(WakeWrite, &wake, 1);
    }
}

bool PtyLine::waitForStop(int ms) const {
    pollfd wake{WakeRead, POLLIN, 0};
    return poll(&wake, 1, ms) > 0;
}

ReadEnd PtyLine::read(uint8_t* into, size_t size, int timeoutMs, size_t& count) {
    pollfd fds[2] = {{Master, POLLIN, 0}, {WakeRead, POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    // A signal falls through to TimedOut, so a read may end before timeoutMs.
    if (ready < 0 && errno != EINTR)
        return ReadEnd::Stopped;
    if (fds[1].revents)
        return ReadEnd::Stopped;
    if (ready <= 0)
        return ReadEnd::TimedOut;
    if (!(fds[0].revents & POLLIN)) {
        // No reader can make the master hang up while SlaveHold is open; never spin anyway.
        return waitForStop(50) ? ReadEnd::Stopped : ReadEnd::TimedOut;
    }
    const ssize_t got = ::read(Master, into, size);
    if (got <= 0)
        return ReadEnd::TimedOut;
    count = static_cast<size_t>(got);
    return ReadEnd::Data;
}

WriteEnd PtyLine::write(const uint8_t* bytes, size_t count, int stallMs, Pacer& pacer) {
    // About 10 ms of line time: 9600 baud at 10 bits gives 9 bytes, and 300 baud gives 0, raised
    // to 1 so that the loop advances.
    const size_t chunk = Baud > 0
                             ? std::max<size_t>(1, static_cast<size_t>(Baud / BitsPerByte / 100))
                             : unpacedChunk;
    size_t done = 0;
    while (done < count) {
        const size_t size = std::min(chunk, count - done);
        // A chunk is handed over once the line has had the time to carry it.
        if (Baud > 0) {
            // Reckoned from the start of the reply, not from the previous chunk, so late wake-ups
            // don't add up. At 9600 baud and 10 bits the first 9 bytes are due after 9375
            // microseconds, the next 9 after 18750.
            const auto due = pacer.start + std::chrono::microseconds(static_cast<int64_t>(
                                               (pacer.sent + size) * BitsPerByte * 1000000 / Baud));
            if (waitForStop(millisecondsUntil(due)))
                return WriteEnd::Stopped;
        }
        pollfd fds[2] = {{Master, POLLOUT, 0}, {WakeRead, POLLIN, 0}};
        const int ready = poll(fds, 2, stallMs);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return WriteEnd::Closed;
        }
        if (fds[1].revents)
            return WriteEnd::Stopped;
        if (ready == 0)
            return WriteEnd::Stalled;
        if (!(fds[0].revents & POLLOUT))
            return WriteEnd::Closed;
        ssize_t written;
        {
            // Held for the write alone, not for the waits, so inject() can get in between chunks.
            // If hangUp() has closed the master by then, the write fails and ends as Closed.
            std::lock_guard lock(LineMutex);
            written = ::write(Master, bytes + done, size);
        }
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return WriteEnd::Closed;
        }
        done += static_cast<size_t>(written);
        pacer.sent += static_cast<uint64_t>(written);
    }
    return WriteEnd::Done;
}

void PtyLine::inject(const std::vector<uint8_t>& bytes) {
    // Held to the end, so that write() can't mix its bytes in; hangUp() and close() wait
    // meanwhile.
    std::lock_guard lock(LineMutex);
    size_t done = 0;
    while (Master >= 0 && done < bytes.size()) {
        pollfd out{Master, POLLOUT, 0};
        // The limit applies to each wait for room, not to the whole call. When it runs out, the
        // remaining bytes are dropped without a report.
        if (poll(&out, 1, injectStallMs) <= 0 || !(out.revents & POLLOUT))
            return;
        const ssize_t written = ::write(Master, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return;
        }
        done += static_cast<size_t>(written);
    }
}

size_t PtyLine::unread() const {
    int count = 0;
    if (ioctl(SlaveHold, FIONREAD, &count) != 0)
        return 0;
    return static_cast<size_t>(count);
}

std::string PtyLine::settings() const {
    termios t{};
    if (tcgetattr(SlaveHold, &t) != 0)
        return {};
    static const std::pair<speed_t, int> speeds[] = {
        {B110, 110},       {B300, 300},       {B600, 600},       {B1200, 1200},    {B2400, 2400},
        {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},  {B57600, 57600},
        {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
    int rate = 0;
    for (const auto& [speed, baud] : speeds)
        if (cfgetospeed(&t) == speed)
            rate = baud;
    const int bits = (t.c_cflag & CSIZE) == CS5   ? 5
                     : (t.c_cflag & CSIZE) == CS6 ? 6
                     : (t.c_cflag & CSIZE) == CS7 ? 7
                                                  : 8;
    char parity = 'N';
    if (t.c_cflag & PARENB) {
        const bool odd = t.c_cflag & PARODD;
        // CMSPAR turns odd and even parity into mark and space.
        parity = (t.c_cflag & CMSPAR) ? (odd ? 'M' : 'S') : (odd ? 'O' : 'E');
    }
    return std::to_string(rate) + ' ' + std::to_string(bits) + parity +
           ((t.c_cflag & CSTOPB) ? '2' : '1');
}

void PtyLine::dropUnread() const {
    tcflush(SlaveHold, TCIFLUSH);
}

// The kernel hands written bytes on to the reader's queue a little later, so the queue must
// stay empty for a while before it counts as read.
bool PtyLine::waitUntilRead(int ms) const {
    constexpr int pollMs = 5;
    constexpr int emptyPollsNeeded = 4;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    int emptyPolls = 0;
    // Four empty polls in a row, about 20 ms, count as read; a poll that finds bytes starts the
    // count again. Reaching the deadline also returns true, and only a stop returns false.
    while (emptyPolls < emptyPollsNeeded && Clock::now() < deadline) {
        emptyPolls = unread() == 0 ? emptyPolls + 1 : 0;
        if (waitForStop(pollMs))
            return false;
    }
    return true;
}

void PtyLine::hangUp() {
    // The wake pipe stays open, so stop() and waitForStop() still work afterwards.
    std::lock_guard lock(LineMutex);
    closeFd(Master);
    closeFd(SlaveHold);
}

void keepDevicePace() {
    prctl(PR_SET_TIMERSLACK, 1UL);
    const sched_param realTime{1};
    // Priority 1 is the lowest real-time one. A refusal is ignored, and the thread then stays in
    // its ordinary class.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);
}

} // namespace sim
