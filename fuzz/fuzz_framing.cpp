// The driver's step from a byte stream to a reply block, on the in-memory line fed any chunks:
// the input is a plan of chunks (literal bytes, or runs of one byte up to 64 KiB), with stale
// bytes waiting before the request. Checked against the rules of a reply, on the bytes that
// the driver took from the line (a loaded machine may end a reply early at a gap):
// - the result is 0 or 2, Received at most 32770;
// - exactly 32768 bytes are a reply; so are 32770 that start with the request's echo;
// - a count since the last restart (the count starts again past 32770) other than 32768 or
//   32770 is never a reply;
// - a reply is the last 32768 bytes that came.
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

// The bytes handed out, in the pieces of at most ReadSize in which the fake line gives a chunk.
std::vector<std::size_t> piecesOf(const Plan& plan) {
    std::vector<std::size_t> pieces;
    for (const auto& chunk : plan.chunks)
        for (std::size_t at = 0; at < chunk.size(); at += ReadSize)
            pieces.push_back(std::min<std::size_t>(ReadSize, chunk.size() - at));
    return pieces;
}

struct Harness {
    Harness()
        : script(std::make_shared<FakeLineScript>()),
          driver(std::make_unique<TComDriver>(fakeLineFactory(script))) {
        driver->SetPortMapping(0, QStringLiteral("/dev/fake0"));
        // Short, so a run is quick; a gap that a loaded machine makes longer only ends the
        // reply early, which the checks allow for.
        driver->WaitTime = 2;
        driver->OnComplete = [this](TComDriver*) { done = true; };
    }

    std::shared_ptr<FakeLineScript> script;
    std::unique_ptr<TComDriver> driver;
    bool done = false;
};

Harness* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    static Harness instance;
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Plan plan = planOf(data, size);
    FakeLineScript& script = *harness->script;
    TComDriver& driver = *harness->driver;
    script.stale = plan.stale;
    script.reply.assign(plan.chunks.begin(), plan.chunks.end());
    const long before = script.bytesReadAfterWrite();
    harness->done = false;
    driver.StartTransaction(Address, Command);
    while (!harness->done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    const std::size_t taken = std::size_t(script.bytesReadAfterWrite() - before);

    std::vector<uint8_t> stream;
    for (const auto& chunk : plan.chunks)
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    check(taken <= stream.size());

    // The count since the last restart, over the pieces the driver took.
    std::size_t count = 0;
    std::size_t segmentStart = 0;
    std::size_t at = 0;
    for (const std::size_t piece : piecesOf(plan)) {
        if (at + piece > taken)
            break;
        at += piece;
        count += piece;
        if (count > EchoedSize) {
            count = 0;
            segmentStart = at;
        }
    }
    check(at == taken); // the fake line hands out whole pieces

    const uint8_t result = driver.Result;
    check(result == TComDriver::ResultOk || result == TComDriver::ResultWrongData);
    check(driver.Received <= EchoedSize);
    const bool echoed = taken == EchoedSize && stream[0] == Address && stream[1] == Command;
    if (taken == ReplySize || echoed)
        check(result == TComDriver::ResultOk);
    if (count != ReplySize && count != EchoedSize)
        check(result == TComDriver::ResultWrongData);
    if (result == TComDriver::ResultOk) {
        check(segmentStart + count == taken);
        check(std::memcmp(driver.Buffer.get(), stream.data() + taken - ReplySize, ReplySize) == 0);
    }
    return 0;
}
