// Whole transactions against the device simulator on a real pseudo-terminal, over each of the
// two lines: termios and QSerialPort.
#include "CompletionProbe.h"
#include "serial/ComDriver.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NamedCases.h"
#include "tests/support/StartedDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using WrongData = TComDriver::WrongData;

namespace {

using named::PrintTo;

constexpr uint8_t Command = 0xA4;

struct LineKind {
    const char* name;
    std::unique_ptr<SerialLine> (*make)();
};

const LineKind Termios{"Termios", makeTermiosSerialLine};
const LineKind Qt{"QSerialPort", makeQtSerialLine};

std::vector<uint8_t> expectedBlock(uint8_t address, uint8_t command) {
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    data.settings.deviceAddress = address;
    return sim::replyBlock(data, command);
}

class PtyTransaction {
protected:
    explicit PtyTransaction(const LineKind& line) : driver([make = line.make] { return make(); }) {}

    // Starts the simulator and wires COM1 to it.
    void serve(const sim::Options& options) {
        device = startDevice(options);
        driver.SetPortMapping(0, QString::fromStdString(device->slavePath()));
    }

    // Runs one transaction and returns its completion and how long it took.
    std::pair<Completion, Clock::duration> transact(uint8_t address = 1,
                                                    uint8_t command = Command) {
        const size_t before = probe.completions.size();
        const auto started = Clock::now();
        EXPECT_TRUE(driver.StartTransaction(address, command));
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

class PtyLine : public PtyTransaction, public ::testing::TestWithParam<LineKind> {
protected:
    PtyLine() : PtyTransaction(GetParam()) {}
};

struct ReplyCase {
    const char* name;
    sim::Fault fault;
    bool echo;
    uint16_t waitTime;
    uint8_t result;
    WrongData cause;
    int minReceived, maxReceived;
    bool bufferIsReply;
    std::chrono::milliseconds minDuration, maxDuration;
    int simBaud = 0;
    uint8_t baudIndex = 11;
    int gapMs = 1000;
};

class PtyReply : public PtyTransaction,
                 public ::testing::TestWithParam<std::tuple<LineKind, ReplyCase>> {
protected:
    PtyReply() : PtyTransaction(std::get<0>(GetParam())) {}
};

TEST_P(PtyReply, IsClassifiedByItsLengthAndTiming) {
    const ReplyCase& c = std::get<1>(GetParam());
    sim::Options options;
    options.fault = c.fault;
    options.echo = c.echo;
    options.gapMs = c.gapMs;
    options.baud = c.simBaud;
    serve(options);
    driver.WaitTime = c.waitTime;
    driver.SetBaudIndex(c.baudIndex);

    const auto [done, duration] = transact();
    EXPECT_EQ(done.result, c.result);
    EXPECT_EQ(driver.WrongDataCause, c.cause);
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
const ReplyCase ReplyCases[] = {
    {"Exact", sim::Fault::None, false, 100, 0, WrongData::None, 32768, 32768, true, 100ms, 3s},
    {"EchoDropped", sim::Fault::None, true, 100, 0, WrongData::None, 32770, 32770, true, 100ms, 3s},
    {"StaleInputDiscarded", sim::Fault::Stale, false, 100, 0, WrongData::None, 32768, 32768, true,
     100ms, 3s},
    {"OneByteShort", sim::Fault::Short, false, 100, 2, WrongData::Length, 32767, 32767, false,
     100ms, 3s},
    {"OneByteLong", sim::Fault::Long, false, 100, 2, WrongData::Length, 32769, 32769, false, 100ms,
     3s},
    // The count stops one past the longest reply; the rest is read and thrown away until the
    // line has been quiet for WaitTime.
    {"Overlong", sim::Fault::Overlong, false, 100, 2, WrongData::Length, 32771, 32771, false, 100ms,
     3s},
    {"NoAnswer", sim::Fault::Silent, false, 100, 2, WrongData::NoReply, 0, 0, false, 100ms, 3s},
    {"NoWaitTime", sim::Fault::None, false, 0, 2, WrongData::NoReply, 0, 0, false, 0ms, 3s},
    // The far end goes away after half the block: no waiting for the time-out.
    {"FarEndVanishes", sim::Fault::Hangup, false, 3000, 2, WrongData::LineClosed, 16384, 16384,
     false, 0ms, 1500ms},
    // Noise that never falls quiet is drained for at most 1.5 s after the count stops.
    {"EndlessNoiseIsCutOff", sim::Fault::Noise, false, 100, 2, WrongData::Length, 32771, 32771,
     false, 1500ms, 3s},
    // The time-out is the silence after the last byte, not the length of the reply: a block
    // paced at 115200 baud takes 2.8 s, far beyond WaitTime.
    {"PacedReplyLongerThanWaitTime", sim::Fault::None, false, 400, 0, WrongData::None, 32768, 32768,
     true, 2800ms, 6s, 115200, 12},
    // A pause shorter than WaitTime inside the reply is part of it ...
    {"PauseShorterThanWaitTime", sim::Fault::Gap, false, 500, 0, WrongData::None, 32768, 32768,
     true, 650ms, 4s, 0, 11, 150},
    // ... and one as long ends the reply there.
    {"PauseLongerThanWaitTime", sim::Fault::Gap, false, 150, 2, WrongData::Length, 16384, 16384,
     false, 150ms, 900ms, 0, 11, 1000},
};

INSTANTIATE_TEST_SUITE_P(Faults, PtyReply,
                         ::testing::Combine(::testing::Values(Termios, Qt),
                                            ::testing::ValuesIn(ReplyCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PtyLine, RequestGoesOutAsAddressAndCommand) {
    sim::Options options;
    options.address = 7;
    serve(options);
    driver.WaitTime = 300; // kept by a loaded machine too
    const auto [done, duration] = transact(7, 0xAE);
    EXPECT_EQ(device->requests(), (std::vector<std::array<uint8_t, 2>>{{7, 0xAE}}));
    ASSERT_EQ(done.result, TComDriver::ResultOk);
    EXPECT_TRUE(bufferHolds(expectedBlock(7, 0xAE)));
}

TEST_P(PtyLine, BackToBackTransactionsEachGetTheirBlock) {
    serve({});
    driver.WaitTime = 300; // kept by a loaded machine too
    for (uint8_t command : {0xAC, 0xA0}) {
        SCOPED_TRACE(int(command));
        const auto [done, duration] = transact(1, command);
        ASSERT_EQ(done.result, TComDriver::ResultOk);
        EXPECT_TRUE(bufferHolds(expectedBlock(1, command)));
    }
}

TEST_P(PtyLine, TwoBytesTooManyThatAreNotTheEchoAreWrongData) {
    sim::Options options;
    options.fault = sim::Fault::Silent;
    serve(options);
    driver.WaitTime = 300;
    ASSERT_TRUE(driver.StartTransaction(1, Command));
    ASSERT_TRUE(spinUntil([&] { return !device->requests().empty(); }, 5s));
    std::vector<uint8_t> shifted{0x55, 0xAA};
    const auto block = expectedBlock(1, Command);
    shifted.insert(shifted.end(), block.begin(), block.end());
    device->inject(shifted);
    ASSERT_TRUE(probe.waitFor(1));
    EXPECT_EQ(probe.completions[0].received, 32770);
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::EchoMismatch);
}

TEST_P(PtyLine, MissingPortGivesResultOneAtOnceAndCompletesOnce) {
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

// A pseudo-terminal of the test's own, for a line alone: the test plays the far end on the
// master.
class LineAlone : public ::testing::TestWithParam<LineKind> {
protected:
    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        ASSERT_TRUE(line->open(QString::fromLocal8Bit(::ptsname(master))))
            << line->errorText().toStdString();
    }
    void TearDown() override {
        line->close();
        if (master >= 0)
            ::close(master);
    }

    int master = -1;
    std::unique_ptr<SerialLine> line = GetParam().make();
};

// A pseudo-terminal keeps PARODD and CMSPAR of what a line sets but always clears PARENB, so
// there none and even look alike; odd, mark and space each leave marks of their own.
TEST_P(LineAlone, EachParityCodeReachesTheTerminalAsItsFraming) {
    const struct {
        uint8_t parity;
        tcflag_t kept;
    } cases[] = {{TDCB::NoParity, 0},
                 {TDCB::OddParity, PARODD},
                 {TDCB::MarkParity, PARODD | CMSPAR},
                 {TDCB::EvenParity, 0},
                 {TDCB::SpaceParity, CMSPAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.parity));
        TDCB dcb;
        dcb.Parity = c.parity;
        line->applyState(dcb);
        // A master reads back the settings of its slave.
        termios settings{};
        ASSERT_EQ(::tcgetattr(master, &settings), 0);
        EXPECT_EQ(settings.c_cflag & (PARODD | CMSPAR), c.kept);
    }
}

TEST_P(LineAlone, TwoStopBitsReachTheTerminalAndOneTakesThemAway) {
    for (const auto& [stopBits, set] :
         {std::pair{TDCB::TwoStopBits, true}, std::pair{TDCB::OneStopBit, false}}) {
        SCOPED_TRACE(int(stopBits));
        TDCB dcb;
        dcb.StopBits = stopBits;
        line->applyState(dcb);
        termios settings{};
        ASSERT_EQ(::tcgetattr(master, &settings), 0);
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, set);
    }
}

// The driver drains the line and confirms a silence with reads that do not wait.
TEST_P(LineAlone, AReadThatDoesNotWaitGivesWhatHasCome) {
    line->applyState(TDCB{});
    uint8_t bytes[8] = {};
    EXPECT_EQ(line->read(bytes, sizeof bytes, 0us), 0);
    ASSERT_EQ(::write(master, "\x05\x06\x07", 3), 3);
    // The pseudo-terminal hands the bytes over a moment after the write. No event loop runs
    // here, as none runs on the driver's thread.
    int got = 0;
    for (const auto end = Clock::now() + 2s; got == 0 && Clock::now() < end;) {
        got = line->read(bytes, sizeof bytes, 0us);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(got, 3);
    EXPECT_EQ(bytes[0], 0x05);
    EXPECT_EQ(bytes[2], 0x07);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineAlone, ::testing::Values(Termios, Qt),
                         [](const auto& info) { return std::string(info.param.name); });

class TermiosPty : public PtyTransaction, public ::testing::Test {
protected:
    TermiosPty() : PtyTransaction(Termios) {}
};

// QSerialPort holds a port by a lock file and TIOCEXCL, which root passes; the termios line
// holds it with flock as well.
TEST_F(TermiosPty, APortHeldByAnotherLineIsInUse) {
    serve({});
    const auto holder = makeTermiosSerialLine();
    ASSERT_TRUE(holder->open(QString::fromStdString(device->slavePath())));
    const auto [done, duration] = transact();
    EXPECT_EQ(done.result, TComDriver::ResultPortError);
    EXPECT_TRUE(driver.OpenError.contains(QStringLiteral("busy")))
        << driver.OpenError.toStdString();
    EXPECT_TRUE(device->requests().empty());
    holder->close();
    driver.WaitTime = 300; // kept by a loaded machine too
    EXPECT_EQ(transact().first.result, TComDriver::ResultOk);
}

TEST_F(TermiosPty, InUseNamesTheProcessThatHoldsThePort) {
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        GTEST_SKIP() << "needs the flock program (util-linux) to hold the port";
    serve({});
    driver.WaitTime = 50;
    const QString path = QString::fromStdString(device->slavePath());
    testsupport::ChildProcess holder(flock, {QStringLiteral("--exclusive"), path,
                                             QStringLiteral("sleep"), QStringLiteral("30")});
    // flock takes the lock a moment after it starts.
    Completion done{};
    for (int attempt = 0; attempt < 100 && done.result != TComDriver::ResultPortError; ++attempt) {
        done = transact().first;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(done.result, TComDriver::ResultPortError);
    EXPECT_TRUE(
        driver.OpenError.contains(QRegularExpression(QStringLiteral("in use by process [0-9]+$"))))
        << driver.OpenError.toStdString();
}

TEST_F(TermiosPty, ALockFileOfARunningProgramIsHonouredAndNeverWritten) {
    serve({});
    QTemporaryDir locks;
    ASSERT_TRUE(locks.isValid());
    TComDriver lockAware([dir = locks.path()] { return termiosSerialLineHonouring(dir); });
    lockAware.SetPortMapping(0, QString::fromStdString(device->slavePath()));
    lockAware.WaitTime = 100;
    CompletionProbe lockProbe(lockAware);
    const QString lockFile =
        locks.filePath(QStringLiteral("LCK..") +
                       QFileInfo(QString::fromStdString(device->slavePath())).fileName());
    const auto writeLock = [&](pid_t pid) {
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::number(pid).rightJustified(10, ' ') + '\n');
    };
    // The parent of this test runs.
    const pid_t running = ::getppid();
    writeLock(running);
    ASSERT_TRUE(lockAware.StartTransaction(1, Command));
    ASSERT_TRUE(lockProbe.waitFor(1));
    EXPECT_EQ(lockProbe.completions[0].result, TComDriver::ResultPortError);
    EXPECT_TRUE(lockAware.OpenError.contains(
        QStringLiteral("in use by process %1 (lock file %2)").arg(running).arg(lockFile)))
        << lockAware.OpenError.toStdString();
    EXPECT_TRUE(device->requests().empty());

    // Process numbers stay below pid_max.
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const pid_t gone = pid_t(pidMax.readAll().trimmed().toInt());
    ASSERT_GT(gone, 0);
    writeLock(gone);
    ASSERT_TRUE(lockAware.StartTransaction(1, Command));
    ASSERT_TRUE(lockProbe.waitFor(2));
    EXPECT_EQ(lockProbe.completions[1].result, TComDriver::ResultOk);
    QFile after(lockFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll().trimmed().toInt(), gone) << "the lock file is only read";
}

// A cancel in each phase on a real line: the transaction ends with result 3 at once.
struct PtyCancelCase {
    const char* name;
    sim::Fault fault;
    int simBaud;
    std::function<bool(const TComDriver&, const sim::Device&)> phase;
};

class PtyCancel : public PtyTransaction,
                  public ::testing::TestWithParam<std::tuple<LineKind, PtyCancelCase>> {
protected:
    PtyCancel() : PtyTransaction(std::get<0>(GetParam())) {}
};

TEST_P(PtyCancel, EndsTheTransactionWithResultThreeAtOnce) {
    const PtyCancelCase& c = std::get<1>(GetParam());
    sim::Options options;
    options.fault = c.fault;
    options.baud = c.simBaud;
    serve(options);
    driver.WaitTime = 3000;
    ASSERT_TRUE(driver.StartTransaction(1, Command));
    ASSERT_TRUE(spinUntil([&] { return c.phase(driver, *device); }, 5s));
    std::this_thread::sleep_for(30ms);
    const auto cancelled = Clock::now();
    driver.AbortRequest = 1;
    ASSERT_TRUE(probe.waitFor(1));
    // 20 ms is the aim; the margin is for a loaded machine.
    EXPECT_LT(probe.completions[0].at - cancelled, 150ms);
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultAborted);
}

const PtyCancelCase CancelCases[] = {
    {"WhileWaitingForTheFirstByte", sim::Fault::Silent, 0,
     [](const TComDriver&, const sim::Device& d) { return !d.requests().empty(); }},
    {"InMidReply", sim::Fault::None, 9600,
     [](const TComDriver& d, const sim::Device&) { return d.Received > 100; }},
    {"InTheSilenceAfterTheReply", sim::Fault::Short, 0,
     [](const TComDriver& d, const sim::Device&) { return d.Received == 32767; }},
    {"WhileDrainingTheRestOfACutOffReply", sim::Fault::Noise, 0,
     [](const TComDriver& d, const sim::Device&) { return d.Received > 32770; }},
};

INSTANTIATE_TEST_SUITE_P(Phases, PtyCancel,
                         ::testing::Combine(::testing::Values(Termios, Qt),
                                            ::testing::ValuesIn(CancelCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Lines, PtyLine, ::testing::Values(Termios, Qt),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
