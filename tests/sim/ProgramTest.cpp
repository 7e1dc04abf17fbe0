// zidave-sim as a program: its first line, its link, its signals and its usage errors.
#include "sim/SimDevice.h"
#include "tests/sim/PtyClient.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/stat.h>

using simtest::PtyClient;

namespace {

constexpr int silenceMs = 250;

// Starts the program and waits for the first line, the slave's path.
QString startSim(QProcess& process, const QStringList& arguments) {
    process.start(ZIDAVE_SIM_PROGRAM, arguments);
    QDeadlineTimer deadline(5000);
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

bool isCharacterDevice(const QString& path) {
    struct stat st {};
    return stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

TEST(SimProgram, PrintsThePathFirstAndServesWhatItWasToldTo) {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    QProcess process;
    const QString path = startSim(process, {"--address", "3", "--echo", "--scenario", "empty",
                                            "--fault", "long", "--log", log});
    ASSERT_TRUE(isCharacterDevice(path)) << path.toStdString();
    {
        PtyClient client(path.toStdString());
        client.send({3, 0xA0});
        const simtest::Reading reply = client.readUntilSilent(silenceMs);
        ASSERT_EQ(reply.bytes.size(), 2u + 32768 + 1);
        EXPECT_EQ(reply.bytes[0], 3);
        EXPECT_EQ(reply.bytes[2], 0xFF) << "the empty scenario has no event";
    }
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(3000));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "03 A0\n");
}

class EndSignal : public testing::TestWithParam<int> {};

TEST_P(EndSignal, EndsCleanlyAndRemovesItsLink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZIDAVE");
    QProcess process;
    const QString path = startSim(process, {"--link", link});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);
    ::kill(static_cast<pid_t>(process.processId()), GetParam());
    ASSERT_TRUE(process.waitForFinished(3000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT));

class BadUsage : public testing::TestWithParam<QStringList> {};

TEST_P(BadUsage, ExitsWith64AndSaysWhy) {
    QProcess process;
    process.start(ZIDAVE_SIM_PROGRAM, GetParam());
    ASSERT_TRUE(process.waitForFinished(3000));
    EXPECT_EQ(process.exitCode(), 64);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "no path for a bad call";
    EXPECT_TRUE(process.readAllStandardError().contains("Usage"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadUsage,
                         testing::Values(QStringList{"--address", "0"},
                                         QStringList{"--address", "256"},
                                         QStringList{"--address", "1x"},
                                         QStringList{"--scenario", "busy"},
                                         QStringList{"--fault", "loud"}, QStringList{"--baud", "0"},
                                         QStringList{"--gap-ms", "-1"}, QStringList{"--baud"},
                                         QStringList{"--frobnicate", "1"}, QStringList{"stray"}));

TEST(SimProgram, HelpListsTheOptions) {
    QProcess process;
    process.start(ZIDAVE_SIM_PROGRAM, {"--help"});
    ASSERT_TRUE(process.waitForFinished(3000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray text = process.readAllStandardOutput();
    for (const char* option :
         {"--address", "--scenario", "--echo", "--baud", "--fault", "--gap-ms", "--link", "--log"})
        EXPECT_TRUE(text.contains(option)) << option;
}

} // namespace
