// zidave-sim as a program: its first line, its link, its signals and its usage errors.
#include "tests/sim/ChildProcess.h"
#include "tests/sim/PtyClient.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/stat.h>

using simtest::ChildProcess;
using simtest::PtyClient;

namespace {

constexpr int silenceMs = 250;
constexpr int startMs = 5000;

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

TEST(SimProgram, PrintsThePathFirstAndServesWhatItWasToldTo) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--address", "3", "--echo", "--scenario", "empty",
                                          "--fault", "long", "--log", log});
    const std::string path = sim.readLine(startMs).value_or("");
    ASSERT_TRUE(isCharacterDevice(path)) << path;
    {
        PtyClient client(path);
        client.send({3, 0xA0});
        const simtest::Reading reply = client.readUntilSilent(silenceMs);
        ASSERT_EQ(reply.bytes.size(), 2u + 32768 + 1);
        EXPECT_EQ(reply.bytes[0], 3);
        EXPECT_EQ(reply.bytes[2], 0xFF) << "the empty scenario has no event";
    }
    sim.signal(SIGTERM);
    EXPECT_EQ(sim.wait(3000), 0);
    QFile file(QString::fromStdString(log));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "03 A0\n");
}

class EndSignal : public testing::TestWithParam<int> {};

TEST_P(EndSignal, EndsCleanlyAndRemovesItsLink) {
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyZIDAVE");
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--link", link.toStdString()});
    const std::string path = sim.readLine(startMs).value_or("");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), path);
    sim.signal(GetParam());
    EXPECT_EQ(sim.wait(3000), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "term" : "int"; });

struct Usage {
    const char* name;
    std::vector<std::string> arguments;
};

class BadUsage : public testing::TestWithParam<Usage> {};

TEST_P(BadUsage, ExitsWith64AndSaysWhy) {
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, GetParam().arguments);
    EXPECT_EQ(sim.wait(3000), 64);
    EXPECT_EQ(sim.restOfOutput(), "") << "no path for a bad call";
    EXPECT_NE(sim.errorOutput().find("Usage"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadUsage,
                         testing::Values(Usage{"address0", {"--address", "0"}},
                                         Usage{"address256", {"--address", "256"}},
                                         Usage{"addressNotANumber", {"--address", "1x"}},
                                         Usage{"unknownScenario", {"--scenario", "busy"}},
                                         Usage{"unknownFault", {"--fault", "loud"}},
                                         Usage{"baud0", {"--baud", "0"}},
                                         Usage{"negativeGap", {"--gap-ms", "-1"}},
                                         Usage{"missingValue", {"--baud"}},
                                         Usage{"unknownOption", {"--frobnicate", "1"}},
                                         Usage{"strayArgument", {"stray"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimProgram, HelpListsTheOptions) {
    ChildProcess sim(ZIDAVE_SIM_PROGRAM, {"--help"});
    EXPECT_EQ(sim.wait(3000), 0);
    const std::string text = sim.restOfOutput();
    for (const char* option :
         {"--address", "--scenario", "--echo", "--baud", "--fault", "--gap-ms", "--link", "--log"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

} // namespace
