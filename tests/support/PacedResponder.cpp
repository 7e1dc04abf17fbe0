#include "PacedResponder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A client that takes nothing for this long has gone; the rest of the reply is dropped.
constexpr auto StallLimit = 5s;

bool makeRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

std::chrono::nanoseconds PacedResponder::timeOfBytes(int64_t count, int baud) {
    return std::chrono::nanoseconds(count * 10 * 1'000'000'000 / baud);
}

PacedReply trickle(int count, std::chrono::microseconds period, int baud, uint8_t value) {
    PacedReply reply;
    reply.bytes.assign(size_t(count), value);
    reply.pieceSize = 1;
    reply.pause = std::chrono::duration_cast<std::chrono::microseconds>(
        period - PacedResponder::timeOfBytes(1, baud));
    return reply;
}

struct PacedResponder::Impl {
    int baud;
    std::function<PacedReply(const Request&)> answer;
    int master = -1;
    // Held open so that the line and what waits in it outlive the client's close and open.
    int slaveHold = -1;
    int stopEvent = -1;
    std::string slave;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Request> received;

    bool stopped() const {
        pollfd stop{stopEvent, POLLIN, 0};
        return ::poll(&stop, 1, 0) > 0;
    }

    // False once stopped; true when the time came.
    bool sleepUntil(Clock::time_point when) const {
        for (;;) {
            const auto left = when - Clock::now();
            if (left <= 0s)
                return true;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec limit{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
            pollfd stop{stopEvent, POLLIN, 0};
            const int ready = ::ppoll(&stop, 1, &limit, nullptr);
            if (ready > 0)
                return false;
            if (ready < 0 && errno != EINTR)
                return false;
        }
    }

    // False once stopped or when the client stopped reading.
    bool writeAll(const uint8_t* bytes, size_t count) const {
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(master, bytes + done, count - done);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            pollfd fds[2] = {{master, POLLOUT, 0}, {stopEvent, POLLIN, 0}};
            const int ready = ::poll(fds, 2, int(StallLimit / 1ms));
            if (ready <= 0 || fds[1].revents)
                return false;
        }
        return true;
    }

    // Each chunk goes out once the line has had the time to carry it; a chunk is at most a
    // millisecond of the line.
    bool play(const PacedReply& reply, Clock::time_point requested) const {
        const size_t chunk = size_t(std::max(1, baud / 10 / 1000));
        const size_t piece = reply.pieceSize > 0 ? size_t(reply.pieceSize) : reply.bytes.size();
        auto pieceStart = requested + reply.firstByteAfter;
        for (size_t begin = 0; begin < reply.bytes.size(); begin += piece) {
            const size_t size = std::min(piece, reply.bytes.size() - begin);
            for (size_t sent = 0; sent < size;) {
                const size_t n = std::min(chunk, size - sent);
                if (!sleepUntil(pieceStart + timeOfBytes(int64_t(sent + n), baud)))
                    return false;
                if (!writeAll(reply.bytes.data() + begin + sent, n))
                    return false;
                sent += n;
            }
            pieceStart += timeOfBytes(int64_t(size), baud) + reply.pause;
        }
        return true;
    }

    void serve() {
        // Pauses and paces are timed in microseconds; the default slack would add 50 to each.
        prctl(PR_SET_TIMERSLACK, 1UL);
        // A device keeps its pace whatever else the machine does; where real-time scheduling is
        // allowed (as root), so does this one, and a busy machine cannot stretch its pauses.
        const sched_param realTime{1};
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);
        std::vector<uint8_t> pending;
        for (;;) {
            pollfd fds[2] = {{master, POLLIN, 0}, {stopEvent, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                return;
            uint8_t input[64];
            const ssize_t n = ::read(master, input, sizeof input);
            if (n <= 0) {
                // No client hangs the master up while slaveHold is open; never spin anyway.
                if (!sleepUntil(Clock::now() + 1ms))
                    return;
                continue;
            }
            const auto now = Clock::now();
            pending.insert(pending.end(), input, input + n);
            while (pending.size() >= 2) {
                const Request request{pending[0], pending[1]};
                pending.erase(pending.begin(), pending.begin() + 2);
                {
                    std::lock_guard lock(mutex);
                    received.push_back(request);
                }
                if (!play(answer(request), now)) {
                    if (stopped())
                        return;
                    // The client gave up: what it left unread is dropped.
                    ::tcflush(slaveHold, TCIFLUSH);
                }
            }
        }
    }
};

PacedResponder::PacedResponder(int baud, std::function<PacedReply(const Request&)> answer)
    : impl(std::make_unique<Impl>()) {
    impl->baud = std::max(baud, 1);
    impl->answer = std::move(answer);
}

PacedResponder::~PacedResponder() {
    if (impl->stopEvent >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(impl->stopEvent, &one, sizeof one);
    }
    if (impl->thread.joinable())
        impl->thread.join();
    closeFd(impl->master);
    closeFd(impl->slaveHold);
    closeFd(impl->stopEvent);
}

bool PacedResponder::start(std::string& error) {
    Impl& d = *impl;
    const auto fail = [&](const std::string& what) {
        error = what + ": " + std::strerror(errno);
        return false;
    };
    d.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d.master < 0)
        return fail("cannot open a pseudo-terminal");
    char name[128];
    if (::grantpt(d.master) != 0 || ::unlockpt(d.master) != 0 ||
        ::ptsname_r(d.master, name, sizeof name) != 0)
        return fail("cannot prepare the pseudo-terminal");
    d.slave = name;
    d.slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d.slaveHold < 0)
        return fail("cannot open " + d.slave);
    if (!makeRaw(d.master) || !makeRaw(d.slaveHold))
        return fail("cannot set the pseudo-terminal to raw mode");
    d.stopEvent = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d.stopEvent < 0)
        return fail("cannot create an event");
    d.thread = std::thread([&d] { d.serve(); });
    return true;
}

std::string PacedResponder::slavePath() const {
    return impl->slave;
}

std::vector<Request> PacedResponder::requests() const {
    std::lock_guard lock(impl->mutex);
    return impl->received;
}

} // namespace testsupport
