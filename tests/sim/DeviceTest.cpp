// The simulator over a real pseudo-terminal, seen by a raw POSIX client.
#include "sim/SimDevice.h"
#include "tests/sim/PtyClient.h"
#include "tests/support/NamedCases.h"

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using sim::Fault;
using simtest::PtyClient;
using simtest::Reading;

namespace {

using named::PrintTo;

// Longer than any pause inside a reply from a loaded machine, far shorter than a reply gap.
constexpr int silenceMs = 250;

// Builds the block the simulator is expected to send for the demo scenario. It calls the same
// sim::replyBlock as a library user would, so a comparison with it tests how a block travels over
// the line and not how it is laid out. The address goes into the settings because a device started
// with another address must report it there.
std::vector<uint8_t> demoBlock(uint8_t command, uint8_t address = 1) {
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    data.settings.deviceAddress = address;
    return sim::replyBlock(data, command);
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Starts a device for the length of a scope. A constructor cannot use ASSERT, so a failed start is
// recorded with EXPECT and kept in started, for a test that wants to end early.
struct Running {
    sim::Device device;
    explicit Running(const sim::Options& options) : device(options) {
        std::string error;
        started = device.start(error);
        EXPECT_TRUE(started) << error;
    }
    bool started = false;
};

// Sends a request and takes what comes until the line is quiet. A reply with a pause longer than
// silence is therefore cut at the pause, and a request without a reply costs the whole silence.
Reading transact(PtyClient& client, const std::vector<uint8_t>& request, int silence = silenceMs) {
    client.send(request);
    return client.readUntilSilent(silence);
}

// The five requests share one open line, so a surplus byte after one block would show in the size
// of a reply. The blocks are compared inside EXPECT_TRUE to keep a failure from printing thousands
// of bytes.
TEST(SimDevice, AnswersEachCommandWithItsExactBlock) {
    Running sim({});
    ASSERT_TRUE(sim.started);
    PtyClient client(sim.device.slavePath());
    ASSERT_TRUE(client.isOpen());
    for (uint8_t command : {0xA0, 0xA4, 0xA8, 0xAE, 0xAC}) {
        const Reading reply = transact(client, {1, command});
        EXPECT_EQ(reply.bytes.size(), 32768u) << int(command);
        EXPECT_TRUE(reply.bytes == demoBlock(command)) << int(command);
    }
}

TEST(SimDevice, EchoComesBeforeTheBlock) {
    Running sim({.echo = true});
    PtyClient client(sim.device.slavePath());
    const Reading reply = transact(client, {1, 0xA4});
    ASSERT_EQ(reply.bytes.size(), 32770u);
    EXPECT_TRUE(reply.bytes == concat({1, 0xA4}, demoBlock(0xA4)));
}

TEST(SimDevice, SettingsCarryItsOwnAddress) {
    Running sim({.address = 7});
    PtyClient client(sim.device.slavePath());
    const Reading reply = transact(client, {7, 0xAC});
    ASSERT_EQ(reply.bytes.size(), 32768u);
    // Byte 33 of the settings block is the device address, right after the archive period in byte
    // 32.
    EXPECT_EQ(reply.bytes[33], 7);
    EXPECT_TRUE(reply.bytes == demoBlock(0xAC, 7));
}

// Echo is on, so the empty replies also show that a request which is not served is not echoed. The
// served one brings 2 + 32768 = 32770 bytes.
TEST(SimDevice, IgnoresOtherAddressesAndUnknownCommandsButRecordsThem) {
    Running sim({.address = 3, .echo = true});
    PtyClient client(sim.device.slavePath());
    EXPECT_TRUE(transact(client, {1, 0xA0}).bytes.empty());
    EXPECT_TRUE(transact(client, {3, 0x42}).bytes.empty());
    EXPECT_EQ(transact(client, {3, 0xA0}).bytes.size(), 32770u);
    const std::vector<std::array<uint8_t, 2>> expected = {{1, 0xA0}, {3, 0x42}, {3, 0xA0}};
    EXPECT_EQ(sim.device.requests(), expected);
}

TEST(SimDevice, LogsEveryRequestInHex) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    {
        // The inner scope ends the client and the device before the log file is read.
        Running sim({.logPath = log});
        PtyClient client(sim.device.slavePath());
        transact(client, {1, 0xAC});
        transact(client, {7, 0xAE});
        // Checks that small values are padded to two digits and that a zero byte is logged.
        // Nothing is expected back, so a shorter silence is enough.
        transact(client, {0x0A, 0x00}, 100);
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "01 AC\n07 AE\n0A 00\n");
}

struct FaultLength {
    const char* name;
    Fault fault;
    size_t length;
};

class FaultLengths : public testing::TestWithParam<FaultLength> {};

TEST_P(FaultLengths, ReplyHasTheFaultsLengthAndStartsWithTheBlock) {
    Running sim({.fault = GetParam().fault});
    PtyClient client(sim.device.slavePath());
    const Reading reply = transact(client, {1, 0xA8});
    ASSERT_EQ(reply.bytes.size(), GetParam().length);
    const std::vector<uint8_t> block = demoBlock(0xA8);
    // The shorter length bounds the comparison: 0 for silent, 32767 for short, and the block's own
    // 32768 for the two longer replies.
    const size_t common = std::min(block.size(), reply.bytes.size());
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + common, reply.bytes.begin()));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultLengths,
                         testing::Values(FaultLength{"silent", Fault::Silent, 0},
                                         FaultLength{"short", Fault::Short, 32767},
                                         FaultLength{"long", Fault::Long, 32769},
                                         FaultLength{"overlong", Fault::Overlong, 33000}));

TEST(SimDevice, GapPausesInTheMiddleOfTheReply) {
    Running sim({.fault = Fault::Gap, .gapMs = 600});
    PtyClient client(sim.device.slavePath());
    // The 250 ms of silence run out inside the 600 ms gap, so this read returns just the first
    // half.
    const Reading first = transact(client, {1, 0xAE});
    EXPECT_EQ(first.bytes.size(), 16384u);
    const auto pauseStart = Clock::now();
    // The limit ends this read as soon as the second half is in; otherwise it would wait another
    // 2000 ms for silence.
    const Reading rest = client.readUntilSilent(2000, 16384);
    // About 600 - 250 = 350 ms of the gap are left when the first read returns. With 50 ms of
    // tolerance at least 300 ms must pass.
    EXPECT_GE(Clock::now() - pauseStart, 600ms - 1ms * silenceMs - 50ms);
    EXPECT_EQ(rest.bytes.size(), 16384u);
    EXPECT_TRUE(concat(first.bytes, rest.bytes) == demoBlock(0xAE));
}

TEST(SimDevice, NoiseNeverStopsWhileReadAndEndsWhenTheClientGoesAway) {
    Running sim({.fault = Fault::Noise});
    {
        PtyClient client(sim.device.slavePath());
        client.send({1, 0xA0});
        // Noise leaves no silence to end the read, so the limit does: 4 * 32770 + 1 = 131081
        // bytes, more than four whole blocks.
        const Reading noise = client.readUntilSilent(silenceMs, 4 * 32770 + 1);
        EXPECT_EQ(noise.bytes.size(), 4u * 32770 + 1);
    }
    std::this_thread::sleep_for(600ms);
    PtyClient next(sim.device.slavePath());
    EXPECT_TRUE(next.readUntilSilent(silenceMs).bytes.empty()) << "left-over noise in the line";
}

TEST(SimDevice, HangupClosesTheLineMidReply) {
    Running sim({.fault = Fault::Hangup});
    PtyClient client(sim.device.slavePath());
    const auto start = Clock::now();
    // The patience of 3000 ms is longer than the 2 s allowed below, so a read that returns in time
    // was ended by the hangup and not by silence.
    const Reading reply = transact(client, {1, 0xA0}, 3000);
    EXPECT_TRUE(reply.hungUp);
    EXPECT_EQ(reply.bytes.size(), 16384u);
    EXPECT_LT(Clock::now() - start, 2s);
}

TEST(SimDevice, StaleJunkWaitsBeforeTheRequestAndAgainAfterAReply) {
    // A gap of 500 ms lets the first read end on its 250 ms of silence before the junk comes
    // again. The sleep of 1000 ms further down then outlasts the gap.
    Running sim({.fault = Fault::Stale, .gapMs = 2 * silenceMs});
    PtyClient client(sim.device.slavePath());
    // Not drained, the junk comes in front of the reply.
    EXPECT_TRUE(transact(client, {1, 0xAC}).bytes == concat(sim::staleJunk(), demoBlock(0xAC)));
    std::this_thread::sleep_for(4ms * silenceMs);
    EXPECT_TRUE(client.readUntilSilent(silenceMs).bytes == sim::staleJunk());
    EXPECT_TRUE(transact(client, {1, 0xAC}).bytes == demoBlock(0xAC)) << "drained first";
}

TEST(SimDevice, InjectedJunkWaitsForTheNextReader) {
    Running sim({});
    // The junk is put in before a client has opened the line. It must also survive a client that
    // opens and closes without reading.
    sim.device.inject({0x13, 0x00, 0xFF});
    { PtyClient opened(sim.device.slavePath()); }
    PtyClient client(sim.device.slavePath());
    EXPECT_EQ(client.readUntilSilent(silenceMs).bytes, (std::vector<uint8_t>{0x13, 0x00, 0xFF}));
}

// The expected time is bytes * bits / baud: 32768 * 10 / 1000000 s is about 328 ms, and with 11
// bits about 360 ms.
struct BaudCase {
    int bitsPerByte;
    std::chrono::milliseconds expected; // 32768 bytes at 1 Mbaud
};

void PrintTo(const BaudCase& c, std::ostream* out) {
    *out << c.bitsPerByte << " bits a byte";
}

class Pacing : public testing::TestWithParam<BaudCase> {};

TEST_P(Pacing, ReplyTakesItsLineTime) {
    Running sim({.baud = 1000000, .bitsPerByte = GetParam().bitsPerByte});
    PtyClient client(sim.device.slavePath());
    const auto start = Clock::now();
    client.send({1, 0xA0});
    // Stopping at exactly 32768 bytes keeps the closing silence out of the measured time.
    const Reading reply = client.readUntilSilent(silenceMs, 32768);
    const auto took = Clock::now() - start;
    EXPECT_EQ(reply.bytes.size(), 32768u);
    // Integer arithmetic gives lower bounds of 311 ms and 342 ms. The upper bound is a full second
    // wider, for a loaded machine.
    EXPECT_GE(took, GetParam().expected * 95 / 100);
    EXPECT_LT(took, GetParam().expected + 1s);
}

INSTANTIATE_TEST_SUITE_P(Frames, Pacing, testing::Values(BaudCase{10, 328ms}, BaudCase{11, 360ms}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, which
                             // gives names such as Bits10.
                             return "Bits" + std::to_string(info.param.bitsPerByte);
                         });

struct StopCase {
    const char* name;
    sim::Options options;
};

class StopPromptly : public testing::TestWithParam<StopCase> {};

TEST_P(StopPromptly, WhileBusyWithAReply) {
    Running sim(GetParam().options);
    PtyClient client(sim.device.slavePath());
    client.send({1, 0xA0});
    std::this_thread::sleep_for(150ms); // the reply is under way and nobody reads it
    const auto start = Clock::now();
    // Stop has to interrupt the work and not wait for it: the gap case would last 10 s, and at 300
    // baud a block needs many minutes.
    sim.device.stop();
    EXPECT_LT(Clock::now() - start, 200ms);
    EXPECT_TRUE(client.readUntilSilent(1000).hungUp) << "the line is still up after stop";
}

// There is no name generator, so GoogleTest numbers the cases and their names may contain spaces.
INSTANTIATE_TEST_SUITE_P(Busy, StopPromptly,
                         testing::Values(StopCase{"unread reply", {}},
                                         StopCase{"inside a gap",
                                                  {.fault = Fault::Gap, .gapMs = 10000}},
                                         StopCase{"noise", {.fault = Fault::Noise}},
                                         StopCase{"slow line", {.baud = 300}}));

} // namespace
