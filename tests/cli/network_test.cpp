// zidave-cli read through a converter on the network: Debian's ser2net in front of the
// simulator, raw and RFC 2217, started privately by each test.
#include "ToolProcess.h"
#include "sim/SimDevice.h"
#include "tests/support/ConverterTest.h"
#include "tests/support/Loopback.h"
#include "tests/support/NamedCases.h"
#include "tests/support/Ser2net.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using named::PrintTo;
using testsupport::Ser2net;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NetworkRead : public testsupport::ConverterTest {
protected:
    QString pty() const { return line->pty(); }

    // Once the device has a request, after a moment for the reply to get going.
    void onceAsked(const std::function<void()>& action) {
        helper = std::thread([this, action] {
            const auto giveUp = std::chrono::steady_clock::now() + 5s;
            while (device->requests().empty() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(5ms);
            std::this_thread::sleep_for(150ms);
            action();
        });
    }

    void TearDown() override {
        if (helper.joinable())
            helper.join();
    }

    QTemporaryDir dir;
    std::thread helper;
};

TEST_P(NetworkRead, GivesTheSameFileAsTheDirectRead) {
    sim::Options options;
    options.baud = 2000000;
    options.scenario = sim::Scenario::Full;
    serve(options);
    if (IsSkipped())
        return;
    const QString direct = dir.filePath(QStringLiteral("direct.qv"));
    const QString network = dir.filePath(QStringLiteral("network.qv"));
    // A reply time-out that a loaded machine keeps: a simulator held back for longer would cut
    // a reply short.
    const QStringList common{QStringLiteral("read"), QStringLiteral("--wait-ms=300"),
                             QStringLiteral("--baud=115200")};
    const ToolRun viaPty = runTool(
        common + QStringList{QStringLiteral("--port"), pty(), QStringLiteral("--out"), direct});
    ASSERT_EQ(viaPty.exitCode, 0) << viaPty.err.toStdString();
    const ToolRun viaNetwork =
        runTool(common + QStringList{QStringLiteral("--port"), converter->url(0),
                                     QStringLiteral("--out"), network});
    ASSERT_EQ(viaNetwork.exitCode, 0) << viaNetwork.err.toStdString();
    EXPECT_TRUE(viaNetwork.err.contains(converter->url(0).toUtf8()));
    const QByteArray expected = contentOf(direct);
    EXPECT_GT(expected.size(), 100000);
    EXPECT_EQ(contentOf(network), expected);
}

TEST_P(NetworkRead, SaysTheLineClosedWhenTheConverterIsKilledMidReply) {
    sim::Options options;
    options.baud = 9600;
    serve(options);
    if (IsSkipped())
        return;
    onceAsked([this] { converter->signal(SIGKILL); });
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--wait-ms=500"),
                 QStringLiteral("--kind=daily"), QStringLiteral("--port"), converter->url(0),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("x.qv"))});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("line closed")) << run.err.toStdString();
    EXPECT_LT(run.elapsedMs, 3000);
}

TEST_P(NetworkRead, EndsWithWrongDataWhenTheConverterStopsAnswering) {
    sim::Options options;
    options.baud = 9600;
    serve(options);
    if (IsSkipped())
        return;
    onceAsked([this] { converter->signal(SIGSTOP); });
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--wait-ms=300"),
                 QStringLiteral("--kind=daily"), QStringLiteral("--port"), converter->url(0),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("x.qv"))});
    converter->signal(SIGCONT);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("wrong length")) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, NetworkRead, testing::ValuesIn(testsupport::ConverterModes),
                         named::CaseName{});

TEST(NetworkReadOpen, ExitsOneWithTheReasonWhenNothingListens) {
    QTemporaryDir dir;
    const testsupport::ReservedPort reserved;
    const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(reserved.number());
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"), port,
                                 QStringLiteral("--out"), dir.filePath(QStringLiteral("x.qv"))});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains("cannot open the port COM1 (" + port.toUtf8() + "): connection refused"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("no such device")) << run.err.toStdString();
}

TEST(NetworkReadOpen, RefusesAMalformedPortAsBadUsage) {
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"),
                                 QStringLiteral("tcp://converter:99999"), QStringLiteral("--out"),
                                 QStringLiteral("x.qv")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.contains("--port tcp://converter:99999: the port must be a number from 1 "
                                 "to 65535"))
        << run.err.toStdString();
}

} // namespace
