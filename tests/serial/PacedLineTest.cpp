// The driver against a far end that keeps the line's timing: replies that keep the line's rules
// are taken however late they start and however they pause, and a bad reply leaves nothing in
// the line for the next one.
#include "CompletionProbe.h"
#include "serial/ComDriver.h"
#include "tests/support/NamedCases.h"
#include "tests/support/PacedResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using WrongData = TComDriver::WrongData;
using testsupport::PacedReply;
using testsupport::PacedResponder;
using testsupport::Request;

namespace {

using named::PrintTo;

constexpr uint8_t Command = 0xA4;

std::vector<uint8_t> block(uint8_t seed) {
    std::vector<uint8_t> bytes(TComDriver::ReplySize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + seed);
    return bytes;
}

std::vector<uint8_t> resized(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size, 0xEE);
    return bytes;
}

// Every read the driver made of its line: when it began and ended and what it gave.
struct LineRead {
    Clock::time_point begin, end;
    int count;
};

class ReadLog {
public:
    void add(const LineRead& read) {
        std::lock_guard lock(Mutex);
        Reads.push_back(read);
    }
    void clear() {
        std::lock_guard lock(Mutex);
        Reads.clear();
    }
    // Whether a reply that ended by silence had one: after the last byte that came, the line
    // was asked again and had nothing for at least waitTime.
    bool endsInASilenceOf(Clock::duration waitTime) const {
        std::lock_guard lock(Mutex);
        const auto lastByte = std::find_if(Reads.rbegin(), Reads.rend(),
                                           [](const LineRead& read) { return read.count > 0; });
        return lastByte != Reads.rbegin() && lastByte != Reads.rend() &&
               Reads.back().end - lastByte->end >= waitTime;
    }

private:
    mutable std::mutex Mutex;
    std::vector<LineRead> Reads;
};

// The termios line with its reads logged.
class LoggedLine final : public SerialLine {
public:
    explicit LoggedLine(std::shared_ptr<ReadLog> log) : Log(std::move(log)) {}
    bool open(const QString& devicePath) override { return Line->open(devicePath); }
    QString errorText() const override { return Line->errorText(); }
    void close() override { Line->close(); }
    void setup(uint32_t in, uint32_t out) override { Line->setup(in, out); }
    void applyState(const TDCB& dcb) override { Line->applyState(dcb); }
    void flushInput() override { Line->flushInput(); }
    int read(uint8_t* destination, int maxBytes, std::chrono::microseconds timeout) override {
        Line->watchCancel(CancelFd);
        const auto begin = Clock::now();
        const int count = Line->read(destination, maxBytes, timeout);
        Log->add({begin, Clock::now(), count});
        return count;
    }
    bool write(const uint8_t* source, int count) override { return Line->write(source, count); }

private:
    std::shared_ptr<ReadLog> Log;
    std::unique_ptr<SerialLine> Line = makeTermiosSerialLine();
};

class PacedLine {
protected:
    // Serves the reply of each address; other addresses get none.
    void serve(int baud, std::map<uint8_t, PacedReply> replies) {
        responder = std::make_unique<PacedResponder>(
            baud, [replies = std::move(replies)](const Request& request) {
                const auto it = replies.find(request[0]);
                return it == replies.end() ? PacedReply{} : it->second;
            });
        std::string error;
        ASSERT_TRUE(responder->start(error)) << error;
        driver.SetPortMapping(0, QString::fromStdString(responder->slavePath()));
    }

    std::pair<Completion, Clock::duration> transact(uint8_t address) {
        const size_t before = probe.completions.size();
        const auto started = Clock::now();
        EXPECT_TRUE(driver.StartTransaction(address, Command));
        EXPECT_TRUE(probe.waitFor(before + 1, 60s));
        if (probe.completions.size() != before + 1)
            return {Completion{}, Clock::now() - started};
        return {probe.completions.back(), probe.completions.back().at - started};
    }

    bool bufferHolds(const std::vector<uint8_t>& bytes) const {
        return std::equal(bytes.begin(), bytes.end(), driver.Buffer.get());
    }

    std::shared_ptr<ReadLog> reads = std::make_shared<ReadLog>();
    TComDriver driver{[log = reads] { return std::make_unique<LoggedLine>(log); }};
    CompletionProbe probe{driver};
    std::unique_ptr<PacedResponder> responder;
};

// A reply that keeps the rules: its first byte within WaitTime of the request, then the block
// paced at the rate, in pieces with pauses below WaitTime.
struct RuleCase {
    const char* name;
    int baud;
    uint16_t waitTime;
    std::chrono::milliseconds firstByteAfter;
    int pieceSize = 0;
    std::chrono::milliseconds pause{0};
    // The device sends at this rate, the driver's line runs at baud.
    int sendingBaud = baud;
};

class KeptRules : public PacedLine, public ::testing::TestWithParam<RuleCase> {};

TEST_P(KeptRules, AreAlwaysTaken) {
    const RuleCase& c = GetParam();
    PacedReply reply{c.firstByteAfter, block(3), c.pieceSize, c.pause};
    serve(c.sendingBaud, {{1, reply}});
    driver.WaitTime = c.waitTime;
    driver.SetBaudIndex(TComDriver::BaudIndexOf(uint32_t(c.baud)).value());
    const auto [done, duration] = transact(1);
    EXPECT_EQ(done.result, TComDriver::ResultOk) << int(driver.WrongDataCause);
    EXPECT_EQ(done.received, TComDriver::ReplySize);
    EXPECT_TRUE(bufferHolds(block(3)));
    // Proof that the line was paced: the reply cannot have ended sooner.
    const int pieces = c.pieceSize ? (TComDriver::ReplySize + c.pieceSize - 1) / c.pieceSize : 1;
    const auto least = c.firstByteAfter +
                       PacedResponder::timeOfBytes(TComDriver::ReplySize, c.sendingBaud) +
                       c.pause * (pieces - 1) + std::chrono::milliseconds(c.waitTime);
    EXPECT_GE(duration, least);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, KeptRules,
    ::testing::Values(RuleCase{"At256000FirstByteAfter400ms", 256000, 500, 400ms},
                      RuleCase{"At115200FirstByteAfter850ms", 115200, 1000, 850ms},
                      RuleCase{"At57600FirstByteAfter900ms", 57600, 1000, 900ms},
                      RuleCase{"At57600In1KiBPiecesWith30msPauses", 57600, 500, 0ms, 1024, 30ms},
                      // Near the edge of the guarantee: half the rate, the first byte late and a
                      // pause after every KiB, each 40 ms below WaitTime (the line hands over
                      // 10 ms of bytes at a time, and a busy machine delays them by 20 ms at
                      // times).
                      RuleCase{"AtHalfTheRateWithPausesBelowWaitTime", 256000, 100, 60ms, 1024,
                               60ms, 128000}),
    named::CaseName{});

class PacedTransaction : public PacedLine, public ::testing::Test {};

TEST_F(PacedTransaction, AnOverlongReplyLeavesAQuietLineForTheNextDevice) {
    serve(256000,
          {{1, {0ms, resized(block(1), TComDriver::ReplySize + 2000)}}, {2, {0ms, block(2)}}});
    driver.WaitTime = 250;
    driver.SetBaudIndex(14);
    const auto first = transact(1).first;
    EXPECT_EQ(first.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::Length);
    const auto second = transact(2).first;
    EXPECT_EQ(second.result, TComDriver::ResultOk) << int(driver.WrongDataCause);
    EXPECT_EQ(second.received, TComDriver::ReplySize);
    EXPECT_TRUE(bufferHolds(block(2)));
}

TEST_F(PacedTransaction, ATailAfterTheCutNeverMakesUpTheNextReply) {
    // Device 1 is cut off at 32771 bytes and sends 100 more 50 ms later, well within WaitTime
    // (250 ms) even on a busy machine; device 2 sends 100 bytes short. Counted together, tail and
    // short reply would be a block of the right length.
    constexpr int cut = TComDriver::ReplySize + 3;
    serve(256000, {{1, {0ms, resized(block(1), cut + 100), cut, 50ms}},
                   {2, {0ms, resized(block(2), TComDriver::ReplySize - 100)}}});
    driver.WaitTime = 250;
    driver.SetBaudIndex(14);
    EXPECT_EQ(transact(1).first.result, TComDriver::ResultWrongData);
    const auto second = transact(2).first;
    EXPECT_EQ(second.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::Length);
    EXPECT_EQ(second.received, TComDriver::ReplySize - 100);
}

TEST_F(PacedTransaction, ASlowEndlessTrickleEndsWithTwoWithinTheStatedBound) {
    // A byte every WaitTime / 4 never lets the reply end by silence. At 256000 baud and WaitTime
    // 60 ms the bound is 2 x 32771 bytes at 128000 baud (2.560 s) + 33 x 60 ms + 250 ms; the
    // drain after it gives up 1.5 s + WaitTime later, since the trickle goes on. A very busy
    // machine holds a byte of a pseudo-terminal back for longer than WaitTime at times (the
    // kernel hands it over from a worker thread of the ordinary class), and the reply then ends
    // by silence: such a run says nothing of the bound and is run again, but only if the line
    // really had nothing for WaitTime after its last byte.
    constexpr auto waitTime = 60ms;
    driver.WaitTime = uint16_t(waitTime.count());
    driver.SetBaudIndex(14);
    const auto bound = 2 * PacedResponder::timeOfBytes(32771, 256000) + 33 * waitTime + 250ms;
    std::pair<Completion, Clock::duration> run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        serve(256000, {{1, testsupport::trickle(450, waitTime / 4, 256000)}});
        reads->clear();
        run = transact(1);
        if (driver.WrongDataCause != WrongData::Length)
            break;
        ASSERT_TRUE(reads->endsInASilenceOf(waitTime)) << "ended by a silence the line never had";
        std::cout << "the machine held the trickle back past WaitTime; run again\n";
    }
    const auto& [done, duration] = run;
    EXPECT_EQ(done.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::EndlessReply);
    EXPECT_GE(duration, bound);
    EXPECT_LE(duration, bound + 1500ms + waitTime + 500ms);
    EXPECT_EQ(driver.ReplyTimeLimit(), std::chrono::ceil<std::chrono::milliseconds>(bound));
    // One byte every 15 ms, for the time of the bound.
    EXPECT_GT(done.received, 300);
    EXPECT_LT(done.received, 330);
}

} // namespace
