// Transactions over the network lines, with Debian's ser2net as the converter in front of the
// simulator: raw TCP and telnet with RFC 2217.
#include "CompletionProbe.h"
#include "serial/ComDriver.h"
#include "serial/SocketConnection.h"
#include "serial/TelnetComPort.h"
#include "sim/SimDevice.h"
#include "tests/support/ConverterTest.h"
#include "tests/support/Loopback.h"
#include "tests/support/NamedCases.h"
#include "tests/support/Sanitized.h"
#include "tests/support/Ser2net.h"
#include "tests/support/SilentListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::Ser2net;
using WrongData = TComDriver::WrongData;

namespace {

using named::PrintTo;

constexpr uint8_t Command = 0xA4;

class NetworkLine : public testsupport::ConverterTest {
protected:
    // The simulator behind a converter of the case's mode, wired to COM1.
    void serve(const sim::Options& options) {
        ConverterTest::serve(options);
        if (converter)
            driver.SetPortMapping(0, converter->url(0));
    }

    Completion transact() {
        const size_t before = probe.completions.size();
        EXPECT_TRUE(driver.StartTransaction(1, Command));
        EXPECT_TRUE(probe.waitFor(before + 1, 10s));
        return probe.completions.size() > before ? probe.completions.back() : Completion{};
    }

    TComDriver driver;
    CompletionProbe probe{driver};
};

TEST_P(NetworkLine, CarriesAWholeReply) {
    sim::Options options;
    options.baud = 2000000;
    serve(options);
    if (IsSkipped())
        return;
    driver.WaitTime = 300; // kept by a loaded machine too
    const auto started = Clock::now();
    const Completion done = transact();
    EXPECT_EQ(done.result, TComDriver::ResultOk) << int(driver.WrongDataCause);
    EXPECT_EQ(done.received, TComDriver::ReplySize);
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    const std::vector<uint8_t> block = sim::replyBlock(data, Command);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), driver.Buffer.get()));
    // RTS is switched around the request (line control 1), which a converter in front of a
    // pseudo-terminal never acknowledges: that costs no wait (a wait for each switch would
    // add two seconds).
    EXPECT_LT(done.at - started, 1800ms);
}

TEST_P(NetworkLine, ReportsTheLineClosedWhenTheConverterDiesMidReply) {
    sim::Options options;
    options.baud = 9600;
    serve(options);
    if (IsSkipped())
        return;
    driver.WaitTime = 1000;
    ASSERT_TRUE(driver.StartTransaction(1, Command));
    ASSERT_TRUE(spinUntil([&] { return driver.Received > 100; }, 5s));
    converter->signal(SIGKILL);
    ASSERT_TRUE(probe.waitFor(1));
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::LineClosed);
}

TEST_P(NetworkLine, GivesNoReplyFromAStoppedConverter) {
    sim::Options options;
    serve(options);
    if (IsSkipped())
        return;
    converter->signal(SIGSTOP);
    driver.WaitTime = 100;
    const auto started = Clock::now();
    const Completion done = transact();
    converter->signal(SIGCONT);
    EXPECT_EQ(done.result, TComDriver::ResultWrongData);
    EXPECT_EQ(driver.WrongDataCause, WrongData::NoReply);
    // Over RFC 2217 the option is waited for once, not again for every change of RTS.
    EXPECT_LT(done.at - started, 1500ms);
}

INSTANTIATE_TEST_SUITE_P(Modes, NetworkLine, ::testing::ValuesIn(testsupport::ConverterModes),
                         named::CaseName{});

// Where a transaction over the network stands when it is cancelled.
enum class Stage {
    Connecting, // to a host that drops the attempt
    Unanswered, // connected to a converter that never answers
    MidReply,   // a reply paced at 9600 baud
};

struct CancelCase {
    const char* name;
    Ser2net::Mode mode;
    Stage stage;
    std::chrono::milliseconds after; // from the start to the cancel, into the stage
};

// An RFC 2217 line waits up to a second for the option before it sends the request.
const CancelCase CancelCases[] = {
    {"RawConnecting", Ser2net::Mode::Raw, Stage::Connecting, 300ms},
    {"Rfc2217Connecting", Ser2net::Mode::Rfc2217, Stage::Connecting, 300ms},
    {"RawWaitingForTheFirstByte", Ser2net::Mode::Raw, Stage::Unanswered, 300ms},
    {"Rfc2217WaitingForTheOption", Ser2net::Mode::Rfc2217, Stage::Unanswered, 300ms},
    {"Rfc2217WaitingForTheFirstByte", Ser2net::Mode::Rfc2217, Stage::Unanswered, 1300ms},
    {"RawMidReply", Ser2net::Mode::Raw, Stage::MidReply, 0ms},
    {"Rfc2217MidReply", Ser2net::Mode::Rfc2217, Stage::MidReply, 0ms},
};

class NetworkCancel : public ::testing::TestWithParam<CancelCase> {
protected:
    // One read cancelled in the case's stage, each time on a line of its own: the milliseconds
    // from the cancel to the completion, or nothing when the read did not end as cancelled.
    std::optional<double> cancelOnce() {
        const CancelCase& c = GetParam();
        std::unique_ptr<testsupport::SilentListener> silent;
        std::unique_ptr<testsupport::DeviceBehindConverter> converter;
        QString port;
        if (c.stage == Stage::MidReply) {
            sim::Options options;
            options.baud = 9600;
            converter = std::make_unique<testsupport::DeviceBehindConverter>(options, c.mode);
            EXPECT_TRUE(converter->ready()) << converter->problem.toStdString();
            if (!converter->ready())
                return std::nullopt;
            port = converter->converter->url(0);
        } else {
            silent = std::make_unique<testsupport::SilentListener>(
                c.stage == Stage::Connecting ? testsupport::SilentListener::Kind::DropsConnections
                                             : testsupport::SilentListener::Kind::TakesConnections);
            EXPECT_TRUE(silent->ready()) << silent->problem().toStdString();
            if (!silent->ready())
                return std::nullopt;
            port = Ser2net::url(c.mode, silent->port());
        }
        TComDriver driver;
        CompletionProbe probe(driver);
        driver.WaitTime = 3000;
        driver.SetPortMapping(0, port);
        EXPECT_TRUE(driver.StartTransaction(1, Command));
        if (c.stage == Stage::MidReply)
            EXPECT_TRUE(spinUntil([&] { return driver.Received > 100; }, 5s));
        else
            std::this_thread::sleep_for(c.after);
        EXPECT_TRUE(probe.completions.empty()) << "ended before the cancel";
        const auto cancelled = Clock::now();
        driver.AbortRequest = 1;
        if (!probe.waitFor(1) || probe.completions[0].result != TComDriver::ResultAborted) {
            ADD_FAILURE() << "the read did not end as cancelled";
            return std::nullopt;
        }
        return std::chrono::duration<double, std::milli>(probe.completions[0].at - cancelled)
            .count();
    }
};

// Three cancels, each on a fresh line: the median shows what the cancel costs, and a wait in the
// code would show in every one; the bound on each catches one that hangs on a timer.
TEST_P(NetworkCancel, EndsTheReadWithResultThreeWithinTwentyMilliseconds) {
    if (GetParam().stage == Stage::MidReply && Ser2net::program().isEmpty())
        GTEST_SKIP() << Ser2net::NotInstalled;
    std::vector<double> took;
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> ms = cancelOnce();
        ASSERT_TRUE(ms);
        took.push_back(*ms);
    }
    std::sort(took.begin(), took.end());
    std::printf("[ measure ] %s: %.2f / %.2f / %.2f ms from the cancel to the completion\n",
                GetParam().name, took[0], took[1], took[2]);
    EXPECT_LT(took[1], testsupport::sanitized ? 100 : 20) << "the median";
    EXPECT_LT(took[2], 200) << "the slowest";
}

INSTANTIATE_TEST_SUITE_P(Stages, NetworkCancel, ::testing::ValuesIn(CancelCases),
                         named::CaseName{});

TEST(NetworkLineSettings, ReachTheDeviceLineThroughRfc2217Only) {
    if (Ser2net::program().isEmpty())
        GTEST_SKIP() << Ser2net::NotInstalled;
    const Ser2net::Mode modes[] = {Ser2net::Mode::Rfc2217, Ser2net::Mode::Raw};
    // A raw converter keeps the settings of its own configuration. The kernel clears the
    // parity bit of every pseudo-terminal, so the device's line shows no parity whatever the
    // converter set (its answer to the parity is checked below).
    const char* const expected[] = {"9600 8N2", "115200 8N1"};
    for (int i = 0; i < 2; ++i) {
        sim::Device device({});
        std::string error;
        ASSERT_TRUE(device.start(error)) << error;
        Ser2net converter({{QString::fromStdString(device.slavePath()), modes[i]}});
        ASSERT_TRUE(converter.started()) << converter.problem().toStdString();
        TComDriver driver;
        CompletionProbe probe(driver);
        driver.WaitTime = 300;  // kept by a loaded machine too
        driver.SetBaudIndex(6); // 9600
        driver.PortConfig.dcb.Parity = 2;
        driver.PortConfig.dcb.StopBits = 2;
        driver.SetPortMapping(0, converter.url(0));
        ASSERT_TRUE(driver.StartTransaction(1, Command));
        ASSERT_TRUE(probe.waitFor(1, 10s));
        EXPECT_EQ(probe.completions.back().result, TComDriver::ResultOk)
            << int(driver.WrongDataCause);
        const std::vector<std::string> seen = device.lineSettingsAtRequests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], expected[i]) << converter.url(0).toStdString();
    }
}

TEST(NetworkLineSettings, AreAnsweredByTheConverterAsSent) {
    if (Ser2net::program().isEmpty())
        GTEST_SKIP() << Ser2net::NotInstalled;
    sim::Device device({});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    Ser2net converter({{QString::fromStdString(device.slavePath()), Ser2net::Mode::Rfc2217}});
    ASSERT_TRUE(converter.started()) << converter.problem().toStdString();
    QString reason;
    const auto port = parseNetworkPort(converter.url(0), reason);
    ASSERT_TRUE(port) << reason.toStdString();
    SocketConnection connection;
    ASSERT_TRUE(connection.connect(*port, -1, reason)) << reason.toStdString();
    TelnetComPort telnet;
    telnet.setBaudRate(19200);
    telnet.setParity(2); // even
    telnet.setStopBits(2);
    const auto deadline = Clock::now() + 3s;
    while (!(telnet.acknowledged(TelnetComPort::SetParity) &&
             telnet.acknowledged(TelnetComPort::SetBaudRate) &&
             telnet.acknowledged(TelnetComPort::SetStopSize)) &&
           Clock::now() < deadline) {
        if (!telnet.outgoing().empty()) {
            ASSERT_TRUE(
                connection.sendAll(telnet.outgoing().data(), int(telnet.outgoing().size())));
            telnet.clearOutgoing();
        }
        uint8_t bytes[512];
        const int n = connection.receive(bytes, sizeof bytes, 100ms, -1);
        ASSERT_GE(n, 0);
        telnet.receive(bytes, std::size_t(n));
    }
    EXPECT_EQ(telnet.comPortOption(), TelnetComPort::Option::Agreed);
    EXPECT_EQ(telnet.acknowledgedValue(TelnetComPort::SetBaudRate), 19200u);
    EXPECT_EQ(telnet.acknowledgedValue(TelnetComPort::SetParity), 3u); // EVEN in the option
    EXPECT_EQ(telnet.acknowledgedValue(TelnetComPort::SetStopSize), 2u);
}

// The option and the frame are answered in a few small packets, which ser2net holds until the
// one before is acknowledged: a line that left its acknowledgements to the kernel's delay paid
// 40 ms for each transaction. A busy machine only adds to a time, so the fastest of several
// transactions on each line is compared. The RFC 2217 line wakes both ends more often, which a
// saturated machine still charges to its fastest (15 ms seen under ASan at twice as many busy
// threads as cores); a held acknowledgement costs 40 ms at the least.
TEST(NetworkLineSettings, CostAnRfc2217TransactionMillisecondsOnly) {
    if (Ser2net::program().isEmpty())
        GTEST_SKIP() << Ser2net::NotInstalled;
    testsupport::DeviceBehindConverter raw({}, Ser2net::Mode::Raw);
    testsupport::DeviceBehindConverter telnet({}, Ser2net::Mode::Rfc2217);
    ASSERT_TRUE(raw.ready()) << raw.problem.toStdString();
    ASSERT_TRUE(telnet.ready()) << telnet.problem.toStdString();
    TComDriver rawDriver, telnetDriver;
    CompletionProbe rawProbe(rawDriver), telnetProbe(telnetDriver);
    rawDriver.SetPortMapping(0, raw.converter->url(0));
    telnetDriver.SetPortMapping(0, telnet.converter->url(0));
    const auto timed = [](TComDriver& driver, CompletionProbe& probe, size_t count) {
        driver.WaitTime = 300; // kept by a loaded machine too
        const auto started = Clock::now();
        EXPECT_TRUE(driver.StartTransaction(1, Command));
        EXPECT_TRUE(probe.waitFor(count, 10s));
        EXPECT_EQ(probe.completions.back().result, TComDriver::ResultOk);
        return std::chrono::duration<double, std::milli>(probe.completions.back().at - started)
            .count();
    };
    double fastestTelnet = 1e9, fastestRaw = 1e9;
    for (size_t i = 1; i <= 7; ++i) {
        fastestTelnet = std::min(fastestTelnet, timed(telnetDriver, telnetProbe, i));
        fastestRaw = std::min(fastestRaw, timed(rawDriver, rawProbe, i));
    }
    std::printf("[ measure ] RFC 2217 beyond raw: %.2f ms (the fastest of seven each)\n",
                fastestTelnet - fastestRaw);
    EXPECT_LT(fastestTelnet - fastestRaw, 30);
}

TEST(NetworkLineOpen, NamesARefusedConnectionAtOnce) {
    const testsupport::ReservedPort port;
    for (const char* scheme : {"tcp", "rfc2217"}) {
        TComDriver driver;
        CompletionProbe probe(driver);
        driver.SetPortMapping(0,
                              QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port.number()));
        const auto started = Clock::now();
        ASSERT_TRUE(driver.StartTransaction(1, Command));
        ASSERT_TRUE(probe.waitFor(1));
        EXPECT_EQ(probe.completions[0].result, TComDriver::ResultPortError);
        EXPECT_TRUE(driver.OpenError.contains(QStringLiteral("connection refused")))
            << driver.OpenError.toStdString();
        EXPECT_LT(probe.completions[0].at - started, 500ms);
    }
}

TEST(NetworkLineOpen, NamesAHostThatDropsTheConnectionUnreachable) {
    testsupport::SilentListener dropping(testsupport::SilentListener::Kind::DropsConnections);
    ASSERT_TRUE(dropping.ready()) << dropping.problem().toStdString();
    TComDriver driver;
    CompletionProbe probe(driver);
    driver.SetPortMapping(0, Ser2net::url(Ser2net::Mode::Raw, dropping.port()));
    const auto started = Clock::now();
    ASSERT_TRUE(driver.StartTransaction(1, Command));
    ASSERT_TRUE(probe.waitFor(1, SocketConnection::ConnectTimeout + 2s));
    EXPECT_EQ(probe.completions[0].result, TComDriver::ResultPortError);
    EXPECT_TRUE(driver.OpenError.endsWith(QStringLiteral("no answer within 5 s (unreachable)")))
        << driver.OpenError.toStdString();
    EXPECT_GE(probe.completions[0].at - started, SocketConnection::ConnectTimeout);
}

} // namespace
