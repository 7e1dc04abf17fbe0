// The driver's step from a byte stream to a reply block, on the in-memory line fed any chunks:
// the input is a plan of chunks (literal bytes, or runs of one byte up to 64 KiB), with stale
// bytes waiting before the request. Checked against the rules of a reply, on the bytes that
// the driver took from the line (a loaded machine may end a reply early at a gap):
// - the result is 0 or 2, Received at most 32771;
// - the result is 0 exactly when 32768 bytes came, or 32770 that start with the request's echo;
// - a reply is the last 32768 bytes that came;
// - past 32770 bytes the driver stops counting at once, with Received 32771 (what comes after
//   is read and thrown away, which a gap may also end early).
#include "serial/ComDriver.h"
#include "tests/serial/FakeSerialLine.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t ReplySize = TComDriver::ReplySize;
constexpr std::size_t EchoedSize = ReplySize + 2;
constexpr int ReadSize = 1024; // the driver reads at most this much at a time
// Past four replies a line is noise; plans stop growing there, which keeps a run quick.
constexpr std::size_t PlanLimit = 4 * EchoedSize + 4 * ReadSize;
constexpr uint8_t Address = 7;
constexpr uint8_t Command = 0xAE;

void check(bool condition) {
    if (!condition)
        std::abort();
}

struct Plan {
    std::vector<uint8_t> stale;
    std::vector<std::vector<uint8_t>> chunks;
};

// Byte 0: the stale bytes (none, a few, more than a drain takes). Then operations: op 0..0x7F is
// the op + 1 literal bytes that follow; op 0x80..0xFF a run of LEN bytes (two bytes,
// little-endian, 0 = 65536) of the value op & 0x7F, except that 0xFE starts its run with the
// request's echo.
Plan planOf(const uint8_t* data, std::size_t size) {
    Plan plan;
    if (size == 0)
        return plan;
    static constexpr std::size_t staleSizes[] = {0, 0, 5, 1024, 70000, 0, 0, 0};
    plan.stale.assign(staleSizes[data[0] & 7], 0x5A);
    std::size_t total = 0;
    for (std::size_t i = 1; i < size && total < PlanLimit;) {
        const uint8_t op = data[i++];
        std::vector<uint8_t> chunk;
        if (op < 0x80) {
            const std::size_t n = std::min<std::size_t>(op + 1u, size - i);
            chunk.assign(data + i, data + i + n);
            i += n;
        } else {
            if (i + 2 > size)
                break;
            std::size_t n = std::size_t(data[i]) | std::size_t(data[i + 1]) << 8;
            i += 2;
            if (n == 0)
                n = 65536;
            if (op == 0xFE) {
                chunk = {Address, Command};
                n = n > 2 ? n - 2 : 0;
            }
            chunk.insert(chunk.end(), n, uint8_t(op & 0x7F));
        }
        if (chunk.empty())
            continue; // an empty chunk would be a pause, and pauses depend on the clock
        total += chunk.size();
        plan.chunks.push_back(std::move(chunk));
    }
    return plan;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Plan plan = planOf(data, size);
    // A line and a driver of its own for every input, so that each input stands alone and a
    // finding replays by itself.
    const auto script = std::make_shared<FakeLineScript>();
    script->stale = plan.stale;
    script->reply.assign(plan.chunks.begin(), plan.chunks.end());
    TComDriver driver(fakeLineFactory(script));
    driver.SetPortMapping(0, QStringLiteral("/dev/fake0"));
    // Short, so a run is quick; a gap that a loaded machine makes longer only ends the reply
    // early, which the checks allow for.
    driver.WaitTime = 2;
    bool done = false;
    driver.OnComplete = [&done](TComDriver*) { done = true; };
    driver.StartTransaction(Address, Command);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    const std::size_t taken = std::size_t(script->bytesReadAfterWrite());

    std::vector<uint8_t> stream;
    for (const auto& chunk : plan.chunks)
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    check(taken <= stream.size());

    const uint8_t result = driver.Result;
    check(result == TComDriver::ResultOk || result == TComDriver::ResultWrongData);
    check(driver.Received <= EchoedSize + 1);
    const bool echoed = taken == EchoedSize && stream[0] == Address && stream[1] == Command;
    check((result == TComDriver::ResultOk) == (taken == ReplySize || echoed));
    if (result == TComDriver::ResultOk)
        check(std::memcmp(driver.Buffer.get(), stream.data() + taken - ReplySize, ReplySize) == 0);
    if (taken > EchoedSize)
        check(driver.Received == EchoedSize + 1);
    return 0;
}
