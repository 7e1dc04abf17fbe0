// Serves the replies of a scenario on a pseudo-terminal, one request at a time: the framing
// of requests and the fault each reply carries. The line itself is PtyLine's.
#include "PtyLine.h"
#include "sim/SimDevice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// A client that stops reading for this long has given up: the rest of the reply is dropped.
constexpr int replyStallMs = 5000;
// Noise has no end of its own, so a client that stops reading is what normally ends it; hence a
// much shorter limit than for a reply.
constexpr int noiseStallMs = 200;
// The two bytes of a request come in one write; a lone byte this old is line junk.
constexpr int requestByteGapMs = 100;
// How long a hangup waits for the client to take the bytes before the far end goes away.
constexpr int hangupDrainMs = 2000;
constexpr size_t overlongSize = 33000;

// Rounds up, so that 0.4 ms left gives a wait of 1 ms and serve does not spin on zero time-outs
// just before the moment. A moment already past gives 0.
int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace

std::vector<uint8_t> staleJunk() {
    return {0x00, 0xFF, 0x55, 0xAA, 0x01, 0xA0, 0x13, 0x37, 0xFE, 0x80, 0x7F, 0x0D, 0x0A};
}

// The serving thread runs serve and what it calls, while other threads read the request lists;
// requestMutex guards those two lists. The blocks, the log and the link are set up before the
// thread starts and torn down after it is joined, so they need no lock.
struct Device::Impl {
    Options options;
    ScenarioData data;
    // By address and command.
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> blocks;
    // Built from options, which must therefore stay declared before it.
    PtyLine line{options.baud, options.bitsPerByte};
    bool opened = false;
    FILE* log = nullptr;
    bool linked = false;
    std::thread thread;
    mutable std::mutex requestMutex;
    std::vector<std::array<uint8_t, 2>> received;
    std::vector<std::string> settingsAtRequests;
    // Must not be zero, since the shifts and exclusive-ors of writeNoise would then give zeros for
    // ever. The fixed start gives the same noise in each run, and the state carries on from one
    // reply to the next.
    uint64_t noiseState = 0x9E3779B97F4A7C15ull;

    Impl(Options o, ScenarioData d) : options(std::move(o)), data(std::move(d)) {}

    bool open(StartFailure& failure);
    void closeAll();
    void serve();
    bool answer(const std::array<uint8_t, 2>& request);
    void record(const std::array<uint8_t, 2>& request);
    WriteEnd writeNoise(Pacer& pacer);
    void writeJunk();
};

// Opens the line first, because the link needs its slave path. A later failure goes through fail,
// which undoes the steps done so far.
bool Device::Impl::open(StartFailure& failure) {
    if (!line.open(failure))
        return false;
    opened = true;
    const auto fail = [&](const char* what, const std::string& file) {
        // errno is stored before closeAll, whose own system calls may change it.
        failure = {what, file, errno};
        closeAll();
        return false;
    };
    if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "w");
        if (!log)
            return fail(ZIDAVE_SIM_TEXT("sim", "cannot write %1"), options.logPath);
    }
    if (!options.linkPath.empty()) {
        // A link left by an earlier run that was killed is replaced; anything else is kept.
        struct stat st {};
        // lstat looks at the link itself, so one whose target is gone is still found. Where a
        // regular file has the name, symlink fails and the file stays.
        if (lstat(options.linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(options.linkPath.c_str());
        if (symlink(line.slavePath().c_str(), options.linkPath.c_str()) != 0)
            return fail(ZIDAVE_SIM_TEXT("sim", "cannot link %1"), options.linkPath);
        // Set only once the link is made here, so closeAll does not remove something else found at
        // that path.
        linked = true;
    }
    std::vector<uint8_t> addresses{options.address};
    addresses.insert(addresses.end(), options.busAddresses.begin(), options.busAddresses.end());
    for (const uint8_t address : addresses) {
        // Each device of the bus names its own address in its settings block.
        ScenarioData own = data;
        // The main address keeps the deviceAddress that the data came with.
        if (address != options.address)
            own.settings.deviceAddress = address;
        // The replies are built once, here; later changes to data do not reach them.
        for (uint8_t command : {0xA0, 0xA4, 0xA8, 0xAE, 0xAC})
            blocks[{address, command}] = replyBlock(own, command);
    }
    return true;
}

// Each step resets its own mark, so a second call does not close the log or remove the link again.
// The serving thread must have ended, as it uses both line and log.
void Device::Impl::closeAll() {
    line.close();
    opened = false;
    if (log)
        std::fclose(log);
    log = nullptr;
    if (linked)
        ::unlink(options.linkPath.c_str());
    linked = false;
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
        const WriteEnd end = line.write(chunk.data(), chunk.size(), noiseStallMs, pacer);
        // A stalled client ends the noise but not the service: answer drops what is unread and
        // serve goes on to the next request.
        if (end != WriteEnd::Done)
            return end;
    }
}

void Device::Impl::writeJunk() {
    const std::vector<uint8_t> junk = staleJunk();
    Pacer pacer;
    line.write(junk.data(), junk.size(), replyStallMs, pacer);
}

void Device::Impl::record(const std::array<uint8_t, 2>& request) {
    {
        std::lock_guard lock(requestMutex);
        received.push_back(request);
        // Both lists grow under one lock, so an index means the same request in each.
        settingsAtRequests.push_back(line.settings());
    }
    if (log) {
        std::fprintf(log, "%02X %02X\n", request[0], request[1]);
        // Flushed at each request, so the log can be followed while the device runs and is
        // complete up to a kill.
        std::fflush(log);
    }
}

// False when the device has stopped serving.
bool Device::Impl::answer(const std::array<uint8_t, 2>& request) {
    record(request);
    const auto found = blocks.find({request[0], request[1]});
    // An address or command without a block is recorded and gets no reply, and the device goes on
    // serving.
    if (found == blocks.end())
        return true;
    const std::vector<uint8_t>& block = found->second;

    // The echo belongs to the line, not to the device: it comes whatever the device does.
    std::vector<uint8_t> bytes;
    if (options.echo)
        bytes.assign(request.begin(), request.end());
    // Stands for no pause: the smaller of this and the size is then the whole reply.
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
        // Fills the reply up to overlongSize, not counting the echo: with a 2-byte echo the result
        // is 33002 bytes.
        bytes.resize(bytes.size() + overlongSize - block.size(), 0xFF);
        break;
    case Fault::Gap:
    case Fault::Hangup:
        bytes.insert(bytes.end(), block.begin(), block.end());
        // Counted from the end, so the echo falls in the first part: an echo of 2 and a block of
        // 100 pause at 52, after 50 bytes of the block.
        pauseAt = bytes.size() - block.size() / 2;
        break;
    case Fault::None:
    case Fault::Stale:
        bytes.insert(bytes.end(), block.begin(), block.end());
        break;
    }

    Pacer pacer;
    const size_t first = std::min(pauseAt, bytes.size());
    WriteEnd end = line.write(bytes.data(), first, replyStallMs, pacer);
    if (end == WriteEnd::Done && options.fault == Fault::Hangup) {
        // The far end goes away only after the client has read the first half, so what it sees is
        // a reply cut in the middle. Serving ends here even if the bytes were not read in time.
        if (line.waitUntilRead(hangupDrainMs))
            line.hangUp();
        return false;
    }
    if (end == WriteEnd::Done && options.fault == Fault::Gap) {
        // The pause also ends on a stop, so stop does not have to sit out a long gapMs.
        if (line.waitForStop(options.gapMs))
            return false;
        pacer = Pacer{};
        end = line.write(bytes.data() + first, bytes.size() - first, replyStallMs, pacer);
    }
    if (end == WriteEnd::Done && options.fault == Fault::Noise)
        end = writeNoise(pacer);
    // Otherwise the unread rest would stand in front of the next reply.
    if (end == WriteEnd::Stalled)
        line.dropUnread();
    return end != WriteEnd::Stopped && end != WriteEnd::Closed;
}

void Device::Impl::serve() {
    keepDevicePace();
    // The first byte of a request, while its second is awaited.
    bool pending = false;
    uint8_t pendingByte = 0;
    Clock::time_point pendingSince;
    // Stale junk comes back once the last reply has been read and the line has been idle.
    bool junkWaiting = false;
    Clock::time_point junkDue;
    for (;;) {
        // With neither a lone byte nor junk waiting, the read has no time limit. Otherwise the
        // nearer moment counts: 40 ms for the byte and 300 ms for the junk give 40.
        int timeout = -1;
        if (pending)
            timeout = millisecondsUntil(pendingSince + std::chrono::milliseconds(requestByteGapMs));
        if (junkWaiting)
            timeout = std::min<int>(timeout < 0 ? INT_MAX : timeout, millisecondsUntil(junkDue));
        uint8_t input[256];
        size_t count = 0;
        const ReadEnd got = line.read(input, sizeof input, timeout, count);
        if (got == ReadEnd::Stopped)
            return;
        const auto now = Clock::now();
        // Checked before the new input is used: a byte that comes 150 ms after a lone one starts a
        // request of its own, so one stray byte does not shift the pairs that follow.
        if (pending && now - pendingSince >= std::chrono::milliseconds(requestByteGapMs))
            pending = false;
        if (junkWaiting && now >= junkDue) {
            // Junk is written only behind a reply that has been read completely; otherwise it is
            // put off by another gapMs.
            if (line.unread() == 0) {
                writeJunk();
                junkWaiting = false;
            } else {
                junkDue = now + std::chrono::milliseconds(options.gapMs);
            }
        }
        // A read need not match the requests: five bytes give two requests, and the fifth stays
        // pending for the next read.
        for (size_t i = 0; i < count; ++i) {
            if (!pending) {
                pending = true;
                pendingByte = input[i];
                // The clock is read again because answering an earlier pair of the same input may
                // have taken long, and now would make this byte look old.
                pendingSince = Clock::now();
                continue;
            }
            const std::array<uint8_t, 2> request = {pendingByte, input[i]};
            pending = false;
            // A new request cancels the junk still due from the last reply; under Stale it is
            // scheduled anew after the answer.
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

Device::Device(const Options& options) : Device(options, scenarioData(options.scenario)) {
    // Takes effect because the blocks are built only in open, when the device starts.
    impl->data.settings.deviceAddress = options.address;
}

Device::Device(Options options, ScenarioData data)
    : impl(std::make_unique<Impl>(std::move(options), std::move(data))) {}

Device::~Device() {
    stop();
}

bool Device::start(std::string& error) {
    StartFailure failure;
    if (start(failure))
        return true;
    error = failure.text();
    return false;
}

bool Device::start(StartFailure& failure) {
    // A serving thread that ended by itself, as after a hangup, is still joinable, so stop must
    // come before another start.
    if (impl->thread.joinable() || impl->opened) {
        failure = {ZIDAVE_SIM_TEXT("sim", "already started"), {}, 0};
        return false;
    }
    if (!impl->open(failure))
        return false;
    // Written before the thread exists, so the junk is on the line when start returns and precedes
    // any reply.
    if (impl->options.fault == Fault::Stale)
        impl->writeJunk();
    impl->thread = std::thread([this] { impl->serve(); });
    return true;
}

void Device::stop() {
    // The order matters: stopping the line ends the waits of serve, the join then lets the thread
    // finish, and only after that are the line and the log it uses closed.
    impl->line.stop();
    if (impl->thread.joinable())
        impl->thread.join();
    impl->closeAll();
}

std::string Device::slavePath() const {
    return impl->line.slavePath();
}

void Device::inject(const std::vector<uint8_t>& bytes) {
    impl->line.inject(bytes);
}

std::vector<std::array<uint8_t, 2>> Device::requests() const {
    // Returns a copy made under the lock, so it can be called while the device is serving.
    std::lock_guard lock(impl->requestMutex);
    return impl->received;
}

std::vector<std::string> Device::lineSettingsAtRequests() const {
    std::lock_guard lock(impl->requestMutex);
    return impl->settingsAtRequests;
}

} // namespace sim
