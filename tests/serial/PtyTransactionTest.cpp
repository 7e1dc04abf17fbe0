// Whole transactions over QSerialPort against the device simulator on a real pseudo-terminal.
#include "CompletionProbe.h"
#include "serial/ComDriver.h"
#include "sim/SimDevice.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using named::PrintTo;

constexpr uint8_t Command = 0xA4;

std::vector<uint8_t> expectedBlock(uint8_t address, uint8_t command) {
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    data.settings.deviceAddress = address;
    return sim::replyBlock(data, command);
}

class PtyTransaction : public ::testing::Test {
protected:
    // Starts the simulator and wires COM1 to it.
    void serve(sim::Options options) {
        device = std::make_unique<sim::Device>(options);
        std::string error;
        ASSERT_TRUE(device->start(error)) << error;
        driver.SetPortMapping(0, QString::fromStdString(device->slavePath()));
    }

    // Runs one transaction and returns its completion and how long it took.
    std::pair<Completion, Clock::duration> transact(uint8_t address = 1,
                                                    uint8_t command = Command) {
        const size_t before = probe.completions.size();
        const auto started = Clock::now();
        driver.StartTransaction(address, command);
        EXPECT_TRUE(probe.waitFor(before + 1, 10s));
        if (probe.completions.size() != before + 1)
            return {Completion{}, Clock::now() - started};
        return {probe.completions.back(), probe.completions.back().at - started};
    }

    bool bufferHolds(const std::vector<uint8_t>& block) const {
        return block.size() == TComDriver::ReplySize &&
               std::equal(block.begin(), block.end(), driver.Buffer.get());
    }

    std::unique_ptr<sim::Device> device;
    TComDriver driver;
    CompletionProbe probe{driver};
};

struct ReplyCase {
    const char* name;
    sim::Fault fault;
    bool echo;
    uint16_t waitTime;
    uint8_t result;
    int minReceived, maxReceived;
    bool bufferIsReply;
    std::chrono::milliseconds minDuration, maxDuration;
};

class PtyReply : public PtyTransaction, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(PtyReply, IsClassifiedByItsLength) {
    const ReplyCase& c = GetParam();
    sim::Options options;
    options.fault = c.fault;
    options.echo = c.echo;
    options.gapMs = 1000;
    serve(options);
    driver.WaitTime = c.waitTime;

    const auto [done, duration] = transact();
    EXPECT_EQ(done.result, c.result);
    EXPECT_GE(done.received, c.minReceived);
    EXPECT_LE(done.received, c.maxReceived);
    EXPECT_FALSE(done.handleOpen);
    if (c.bufferIsReply) {
        EXPECT_TRUE(bufferHolds(expectedBlock(1, Command)));
    }
    EXPECT_GE(duration, c.minDuration);
    EXPECT_LE(duration, c.maxDuration);
    // Without a wait for the reply the device may take the request after the transaction.
    spinUntil([&] { return !device->requests().empty(); }, 2s);
    const auto requests = device->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (std::array<uint8_t, 2>{1, Command}));
}

// Generous upper bounds: the machine may be loaded.
INSTANTIATE_TEST_SUITE_P(
    Faults, PtyReply,
    ::testing::Values(
        ReplyCase{"Exact", sim::Fault::None, false, 100, 0, 32768, 32768, true, 100ms, 3s},
        ReplyCase{"EchoDropped", sim::Fault::None, true, 100, 0, 32770, 32770, true, 100ms, 3s},
        ReplyCase{"StaleInputDiscarded", sim::Fault::Stale, false, 100, 0, 32768, 32768, true,
                  100ms, 3s},
        ReplyCase{"OneByteShort", sim::Fault::Short, false, 100, 2, 32767, 32767, false, 100ms, 3s},
        ReplyCase{"OneByteLong", sim::Fault::Long, false, 100, 2, 32769, 32769, false, 100ms, 3s},
        // The count restarts once it passes 32770: what is left of 33000 after that.
        ReplyCase{"Overlong", sim::Fault::Overlong, false, 100, 2, 0, 33000 - 32771, false, 100ms,
                  3s},
        ReplyCase{"NoAnswer", sim::Fault::Silent, false, 100, 2, 0, 0, false, 100ms, 3s},
        ReplyCase{"NoWaitTime", sim::Fault::None, false, 0, 2, 0, 0, false, 0ms, 3s},
        // The pause comes after half the block and outlasts the time-out: the reply ends there.
        ReplyCase{"GapEndsTheReply", sim::Fault::Gap, false, 100, 2, 16384, 16384, false, 100ms,
                  900ms},
        // The far end goes away after half the block: no waiting for the time-out.
        ReplyCase{"FarEndVanishes", sim::Fault::Hangup, false, 3000, 2, 16384, 16384, false, 0ms,
                  1500ms},
        ReplyCase{"EndlessNoiseIsCutOff", sim::Fault::Noise, false, 100, 2, 0, 32770, false, 0ms,
                  5s}),
    named::CaseName{});

TEST_F(PtyTransaction, RequestGoesOutAsAddressAndCommand) {
    sim::Options options;
    options.address = 7;
    serve(options);
    driver.WaitTime = 100;
    const auto [done, duration] = transact(7, 0xAE);
    EXPECT_EQ(device->requests(), (std::vector<std::array<uint8_t, 2>>{{7, 0xAE}}));
    ASSERT_EQ(done.result, TComDriver::ResultOk);
    EXPECT_TRUE(bufferHolds(expectedBlock(7, 0xAE)));
}

TEST_F(PtyTransaction, BackToBackTransactionsEachGetTheirBlock) {
    serve({});
    driver.WaitTime = 100;
    for (uint8_t command : {0xAC, 0xA0}) {
        SCOPED_TRACE(int(command));
        const auto [done, duration] = transact(1, command);
        ASSERT_EQ(done.result, TComDriver::ResultOk);
        EXPECT_TRUE(bufferHolds(expectedBlock(1, command)));
    }
}

TEST_F(PtyTransaction, MissingPortGivesResultOneAtOnceAndCompletesOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-such-port"));
    driver.SetPortMapping(0, missing);
    driver.WaitTime = 3000;
    const auto [done, duration] = transact();
    EXPECT_EQ(done.result, TComDriver::ResultPortError);
    EXPECT_LT(duration, 1000ms);
    EXPECT_TRUE(driver.OpenError.startsWith(missing + QStringLiteral(": ")))
        << driver.OpenError.toStdString();
    EXPECT_GT(driver.OpenError.size(), missing.size() + 2);
    spinUntil([] { return false; }, 50ms);
    EXPECT_EQ(probe.completions.size(), 1u);
}

} // namespace
