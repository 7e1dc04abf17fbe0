// Serves the replies of a scenario on a pseudo-terminal, one request at a time.
#include "sim/SimDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// A client that stops reading for this long has given up: the rest of the reply is dropped.
constexpr int replyStallMs = 5000;
constexpr int noiseStallMs = 200;
// The two bytes of a request come in one write; a lone byte this old is line junk.
constexpr int requestByteGapMs = 100;
// How long a hangup waits for the client to take the bytes before the far end goes away.
constexpr int hangupDrainMs = 2000;
constexpr size_t unpacedChunk = 4096;
constexpr size_t overlongSize = 33000;

enum class WriteEnd { Done, Stopped, Stalled, Closed };

// Where a paced reply stands: `sent` bytes have been carried since `start`.
struct Pacer {
    Clock::time_point start = Clock::now();
    uint64_t sent = 0;
};

void setRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace

std::vector<uint8_t> staleJunk() {
    return {0x00, 0xFF, 0x55, 0xAA, 0x01, 0xA0, 0x13, 0x37, 0xFE, 0x80, 0x7F, 0x0D, 0x0A};
}

struct Device::Impl {
    Options options;
    ScenarioData data;
    std::map<uint8_t, std::vector<uint8_t>> blocks;
    std::string slave;
    // The master is written by the serving thread and by inject(); only the serving thread
    // closes it while serving, and then under lineMutex.
    int master = -1;
    // Held open so the line stays up (and junk stays queued) across the client's close and open.
    int slaveHold = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    FILE* log = nullptr;
    bool linked = false;
    std::thread thread;
    std::mutex lineMutex;
    mutable std::mutex requestMutex;
    std::vector<std::array<uint8_t, 2>> received;
    uint64_t noiseState = 0x9E3779B97F4A7C15ull;

    Impl(Options o, ScenarioData d) : options(std::move(o)), data(std::move(d)) {}

    bool open(std::string& error);
    void closeAll();
    void serve();
    bool answer(const std::array<uint8_t, 2>& request);
    void record(const std::array<uint8_t, 2>& request);
    WriteEnd write(const uint8_t* bytes, size_t count, int stallMs, Pacer& pacer);
    WriteEnd writeNoise(Pacer& pacer);
    bool waitForStop(int ms) const;
    bool waitUntilRead(int ms) const;
    size_t unread() const;
    void dropUnread() const;
    void writeJunk();
    void hangUp();
};

bool Device::Impl::open(std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = what + ": " + std::strerror(errno);
        closeAll();
        return false;
    };
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return fail("cannot open a pseudo-terminal");
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0)
        return fail("cannot prepare the pseudo-terminal");
    slave = name;
    // Without raw mode the line discipline echoes and translates the bytes.
    setRaw(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slaveHold < 0)
        return fail("cannot open " + slave);
    setRaw(slaveHold);
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("cannot create a pipe");
    wakeRead = wake[0];
    wakeWrite = wake[1];
    if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "w");
        if (!log)
            return fail("cannot write " + options.logPath);
    }
    if (!options.linkPath.empty()) {
        // A link left by an earlier run that was killed is replaced; anything else is kept.
        struct stat st {};
        if (lstat(options.linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(options.linkPath.c_str());
        if (symlink(slave.c_str(), options.linkPath.c_str()) != 0)
            return fail("cannot link " + options.linkPath);
        linked = true;
    }
    for (uint8_t command : {0xA0, 0xA4, 0xA8, 0xAE, 0xAC})
        blocks[command] = replyBlock(data, command);
    return true;
}

void Device::Impl::closeAll() {
    {
        std::lock_guard lock(lineMutex);
        closeFd(master);
        closeFd(slaveHold);
    }
    closeFd(wakeRead);
    closeFd(wakeWrite);
    if (log)
        std::fclose(log);
    log = nullptr;
    if (linked)
        ::unlink(options.linkPath.c_str());
    linked = false;
}

bool Device::Impl::waitForStop(int ms) const {
    pollfd wake{wakeRead, POLLIN, 0};
    return poll(&wake, 1, ms) > 0;
}

size_t Device::Impl::unread() const {
    int count = 0;
    if (ioctl(slaveHold, FIONREAD, &count) != 0)
        return 0;
    return static_cast<size_t>(count);
}

void Device::Impl::dropUnread() const {
    tcflush(slaveHold, TCIFLUSH);
}

// False when the device was stopped first. The kernel hands written bytes on to the reader's
// queue a little later, so the queue must stay empty for a while before it counts as read.
bool Device::Impl::waitUntilRead(int ms) const {
    constexpr int pollMs = 5;
    constexpr int emptyPollsNeeded = 4;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    int emptyPolls = 0;
    while (emptyPolls < emptyPollsNeeded && Clock::now() < deadline) {
        emptyPolls = unread() == 0 ? emptyPolls + 1 : 0;
        if (waitForStop(pollMs))
            return false;
    }
    return true;
}

WriteEnd Device::Impl::write(const uint8_t* bytes, size_t count, int stallMs, Pacer& pacer) {
    const int baud = options.baud;
    const int bits = std::max(options.bitsPerByte, 1);
    const size_t chunk =
        baud > 0 ? std::max<size_t>(1, static_cast<size_t>(baud / bits / 100)) : unpacedChunk;
    size_t done = 0;
    while (done < count) {
        const size_t size = std::min(chunk, count - done);
        // A chunk is handed over once the line has had the time to carry it.
        if (baud > 0) {
            const auto due = pacer.start + std::chrono::microseconds(static_cast<int64_t>(
                                               (pacer.sent + size) * bits * 1000000 / baud));
            if (waitForStop(millisecondsUntil(due)))
                return WriteEnd::Stopped;
        }
        pollfd fds[2] = {{master, POLLOUT, 0}, {wakeRead, POLLIN, 0}};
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
            std::lock_guard lock(lineMutex);
            written = ::write(master, bytes + done, size);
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

// Noise lasts until the client stops reading or the device stops.
WriteEnd Device::Impl::writeNoise(Pacer& pacer) {
    std::vector<uint8_t> chunk(1024);
    for (;;) {
        for (auto& byte : chunk) {
            noiseState ^= noiseState << 13;
            noiseState ^= noiseState >> 7;
            noiseState ^= noiseState << 17;
            byte = static_cast<uint8_t>(noiseState);
        }
        const WriteEnd end = write(chunk.data(), chunk.size(), noiseStallMs, pacer);
        if (end != WriteEnd::Done)
            return end;
    }
}

void Device::Impl::writeJunk() {
    const std::vector<uint8_t> junk = staleJunk();
    Pacer pacer;
    write(junk.data(), junk.size(), replyStallMs, pacer);
}

void Device::Impl::hangUp() {
    std::lock_guard lock(lineMutex);
    closeFd(master);
    closeFd(slaveHold);
}

void Device::Impl::record(const std::array<uint8_t, 2>& request) {
    {
        std::lock_guard lock(requestMutex);
        received.push_back(request);
    }
    if (log) {
        std::fprintf(log, "%02X %02X\n", request[0], request[1]);
        std::fflush(log);
    }
}

// False when the device has stopped serving.
bool Device::Impl::answer(const std::array<uint8_t, 2>& request) {
    record(request);
    const auto found = blocks.find(request[1]);
    if (request[0] != options.address || found == blocks.end())
        return true;
    const std::vector<uint8_t>& block = found->second;

    // The echo belongs to the line, not to the device: it comes whatever the device does.
    std::vector<uint8_t> bytes;
    if (options.echo)
        bytes.assign(request.begin(), request.end());
    size_t pauseAt = SIZE_MAX;
    switch (options.fault) {
    case Fault::Silent:
    case Fault::Noise:
        break;
    case Fault::Short:
        bytes.insert(bytes.end(), block.begin(), block.end() - 1);
        break;
    case Fault::Long:
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.push_back(0xFF);
        break;
    case Fault::Overlong:
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.resize(bytes.size() + overlongSize - block.size(), 0xFF);
        break;
    case Fault::Gap:
    case Fault::Hangup:
        bytes.insert(bytes.end(), block.begin(), block.end());
        pauseAt = bytes.size() - block.size() / 2;
        break;
    case Fault::None:
    case Fault::Stale:
        bytes.insert(bytes.end(), block.begin(), block.end());
        break;
    }

    Pacer pacer;
    const size_t first = std::min(pauseAt, bytes.size());
    WriteEnd end = write(bytes.data(), first, replyStallMs, pacer);
    if (end == WriteEnd::Done && options.fault == Fault::Hangup) {
        if (waitUntilRead(hangupDrainMs))
            hangUp();
        return false;
    }
    if (end == WriteEnd::Done && options.fault == Fault::Gap) {
        if (waitForStop(options.gapMs))
            return false;
        pacer = Pacer{};
        end = write(bytes.data() + first, bytes.size() - first, replyStallMs, pacer);
    }
    if (end == WriteEnd::Done && options.fault == Fault::Noise)
        end = writeNoise(pacer);
    if (end == WriteEnd::Stalled)
        dropUnread();
    return end != WriteEnd::Stopped && end != WriteEnd::Closed;
}

void Device::Impl::serve() {
    // The first byte of a request, while its second is awaited.
    bool pending = false;
    uint8_t pendingByte = 0;
    Clock::time_point pendingSince;
    // Stale junk comes back once the last reply has been read and the line has been idle.
    bool junkWaiting = false;
    Clock::time_point junkDue;
    for (;;) {
        int timeout = -1;
        if (pending)
            timeout = millisecondsUntil(pendingSince + std::chrono::milliseconds(requestByteGapMs));
        if (junkWaiting)
            timeout = std::min<int>(timeout < 0 ? INT_MAX : timeout, millisecondsUntil(junkDue));
        pollfd fds[2] = {{master, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        const auto now = Clock::now();
        if (pending && now - pendingSince >= std::chrono::milliseconds(requestByteGapMs))
            pending = false;
        if (junkWaiting && now >= junkDue) {
            if (unread() == 0) {
                writeJunk();
                junkWaiting = false;
            } else {
                junkDue = now + std::chrono::milliseconds(options.gapMs);
            }
        }
        if (ready <= 0)
            continue;
        if (!(fds[0].revents & POLLIN)) {
            // No reader can make the master hang up while slaveHold is open; never spin anyway.
            if (waitForStop(50))
                return;
            continue;
        }
        uint8_t input[256];
        const ssize_t count = ::read(master, input, sizeof input);
        for (ssize_t i = 0; i < count; ++i) {
            if (!pending) {
                pending = true;
                pendingByte = input[i];
                pendingSince = Clock::now();
                continue;
            }
            const std::array<uint8_t, 2> request = {pendingByte, input[i]};
            pending = false;
            junkWaiting = false;
            if (!answer(request))
                return;
            if (options.fault == Fault::Stale) {
                junkWaiting = true;
                junkDue = Clock::now() + std::chrono::milliseconds(options.gapMs);
            }
        }
    }
}

Device::Device(Options options) : Device(options, scenarioData(options.scenario)) {
    impl->data.settings.deviceAddress = options.address;
}

Device::Device(Options options, ScenarioData data)
    : impl(std::make_unique<Impl>(std::move(options), std::move(data))) {}

Device::~Device() {
    stop();
}

bool Device::start(std::string& error) {
    if (impl->thread.joinable() || impl->master >= 0) {
        error = "already started";
        return false;
    }
    if (!impl->open(error))
        return false;
    if (impl->options.fault == Fault::Stale)
        impl->writeJunk();
    impl->thread = std::thread([this] { impl->serve(); });
    return true;
}

void Device::stop() {
    if (impl->wakeWrite >= 0) {
        const char wake = 1;
        [[maybe_unused]] const auto ignored = ::write(impl->wakeWrite, &wake, 1);
    }
    if (impl->thread.joinable())
        impl->thread.join();
    impl->closeAll();
}

std::string Device::slavePath() const {
    return impl->slave;
}

void Device::inject(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(impl->lineMutex);
    size_t done = 0;
    while (impl->master >= 0 && done < bytes.size()) {
        pollfd out{impl->master, POLLOUT, 0};
        if (poll(&out, 1, replyStallMs) <= 0 || !(out.revents & POLLOUT))
            return;
        const ssize_t written = ::write(impl->master, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return;
        }
        done += static_cast<size_t>(written);
    }
}

std::vector<std::array<uint8_t, 2>> Device::requests() const {
    std::lock_guard lock(impl->requestMutex);
    return impl->received;
}

} // namespace sim
