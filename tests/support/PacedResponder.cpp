// The pseudo-terminal and its paced writes are the simulator's line; this adds replies that the
// test shapes: a late first byte, pieces and pauses.
#include "PacedResponder.h"

#include "sim/PtyLine.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <thread>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int BitsPerByte = 10;
// A client that takes nothing for this long has gone; the rest of the reply is dropped.
constexpr int StallMs = 5000;

// Rounds up so that a wait does not end early: 0.2 ms left gives 1, and a moment already past
// gives 0.
int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace

// Multiplies before dividing to keep precision: one byte at 9600 baud is 10'000'000'000 / 9600 =
// 1'041'666 ns.
std::chrono::nanoseconds PacedResponder::timeOfBytes(int64_t count, int baud) {
    return std::chrono::nanoseconds(count * BitsPerByte * 1'000'000'000 / baud);
}

PacedReply trickle(int count, std::chrono::microseconds period, int baud, uint8_t value) {
    PacedReply reply;
    reply.bytes.assign(size_t(count), value);
    reply.pieceSize = 1;
    // play adds the byte's own time to the pause, so it is taken off here: a period of 5000 us at
    // 9600 baud leaves a pause of 3958 us.
    reply.pause = std::chrono::duration_cast<std::chrono::microseconds>(
        period - PacedResponder::timeOfBytes(1, baud));
    return reply;
}

struct PacedResponder::Impl {
    Impl(int rate, std::function<PacedReply(const Request&)> answerOf)
        : baud(rate), answer(std::move(answerOf)), line(rate, BitsPerByte) {}

    int baud;
    std::function<PacedReply(const Request&)> answer;
    sim::PtyLine line;
    std::thread thread;
    // Guards received, which the serving thread appends to while requests copies it from another
    // thread.
    mutable std::mutex mutex;
    std::vector<Request> received;

    // False once stopped. Every piece starts at its own time, so that late wakes do not add up.
    bool play(const PacedReply& reply, Clock::time_point requested) {
        // An empty reply makes the step 0 as well, but then the loop below is not entered.
        const size_t piece = reply.pieceSize > 0 ? size_t(reply.pieceSize) : reply.bytes.size();
        auto pieceStart = requested + reply.firstByteAfter;
        for (size_t begin = 0; begin < reply.bytes.size(); begin += piece) {
            // The wait for the start time is also a wait for stop, so the destructor need not sit
            // out a long pause.
            if (line.waitForStop(millisecondsUntil(pieceStart)))
                return false;
            sim::Pacer pacer{pieceStart, 0};
            const size_t size = std::min(piece, reply.bytes.size() - begin);
            const sim::WriteEnd end = line.write(reply.bytes.data() + begin, size, StallMs, pacer);
            if (end == sim::WriteEnd::Stopped)
                return false;
            if (end != sim::WriteEnd::Done) {
                // The client gave up: what it left unread is dropped.
                line.dropUnread();
                return true;
            }
            // Counts from the planned start, not from now: 2 bytes at 9600 baud with a pause of
            // 1000 us put the next piece 3083 us later.
            pieceStart +=
                std::chrono::duration_cast<Clock::duration>(timeOfBytes(int64_t(size), baud)) +
                reply.pause;
        }
        return true;
    }

    void serve() {
        sim::keepDevicePace();
        std::vector<uint8_t> pending;
        for (;;) {
            uint8_t input[64];
            size_t count = 0;
            const sim::ReadEnd end = line.read(input, sizeof input, -1, count);
            if (end == sim::ReadEnd::Stopped)
                return;
            if (end != sim::ReadEnd::Data)
                continue;
            // Requests completed by the same read share this time, so the second one's delay also
            // runs while the first is being answered.
            const auto now = Clock::now();
            pending.insert(pending.end(), input, input + count);
            // Reads need not match requests: of three bytes, two form a request and the third
            // waits in pending for its partner.
            while (pending.size() >= 2) {
                const Request request{pending[0], pending[1]};
                pending.erase(pending.begin(), pending.begin() + 2);
                {
                    // The lock is released before answer and play run, so requests does not block
                    // for the length of a reply.
                    std::lock_guard lock(mutex);
                    received.push_back(request);
                }
                if (!play(answer(request), now))
                    return;
            }
        }
    }
};

// A baud of at least 1 keeps timeOfBytes from dividing by zero.
PacedResponder::PacedResponder(int baud, std::function<PacedReply(const Request&)> answer)
    : impl(std::make_unique<Impl>(std::max(baud, 1), std::move(answer))) {}

PacedResponder::~PacedResponder() {
    // The order matters: stop makes serve return, join waits for that, and only then is the line
    // closed under no one's feet.
    impl->line.stop();
    if (impl->thread.joinable())
        impl->thread.join();
    impl->line.close();
}

bool PacedResponder::start(std::string& error) {
    if (sim::StartFailure failure; !impl->line.open(failure)) {
        error = failure.text();
        return false;
    }
    impl->thread = std::thread([this] { impl->serve(); });
    return true;
}

std::string PacedResponder::slavePath() const {
    return impl->line.slavePath();
}

std::vector<Request> PacedResponder::requests() const {
    std::lock_guard lock(impl->mutex);
    return impl->received;
}

} // namespace testsupport
