// zidave-cli read against devices that keep the line's timing: a reply within the line's rules
// is always taken, and a bad reply leaves nothing for the next device.
#include "ToolProcess.h"
#include "tests/support/NamedCases.h"
#include "tests/support/PacedResponder.h"
#include "tests/support/ScenarioExpectation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>

namespace {

using namespace std::chrono_literals;
using named::PrintTo;
using testsupport::PacedReply;
using testsupport::PacedResponder;
using testsupport::Request;

constexpr uint8_t DailyCommand = 0xAE;

std::vector<uint8_t> dailyBlock() {
    return sim::replyBlock(sim::scenarioData(sim::Scenario::Demo), DailyCommand);
}

std::vector<uint8_t> resized(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size, 0xEE);
    return bytes;
}

// Serves the reply of each address to its request for the daily block.
std::unique_ptr<PacedResponder> serve(int baud, std::map<uint8_t, PacedReply> replies) {
    auto responder = std::make_unique<PacedResponder>(
        baud, [replies = std::move(replies)](const Request& request) {
            const auto it = replies.find(request[0]);
            return it == replies.end() || request[1] != DailyCommand ? PacedReply{} : it->second;
        });
    std::string error;
    if (!responder->start(error))
        ADD_FAILURE() << error;
    return responder;
}

ToolRun readDaily(const PacedResponder& responder, int baud, int waitMs, const QString& out,
                  const QString& addresses = QStringLiteral("1")) {
    return runTool(
        {QStringLiteral("read"), QStringLiteral("--port"),
         QString::fromStdString(responder.slavePath()), QStringLiteral("--baud=%1").arg(baud),
         QStringLiteral("--wait-ms=%1").arg(waitMs), QStringLiteral("--address=") + addresses,
         QStringLiteral("--kind=daily"), QStringLiteral("--out"), out});
}

// The file holds the device's daily values and nothing else.
void expectDailyValues(const QString& path) {
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    data.events = {};
    TQV loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << path.toStdString();
    EXPECT_TRUE(sameRecords(loaded.Archive, expectedArchive(data)));
}

struct RuleCase {
    const char* name;
    int baud;
    int waitMs;
    std::chrono::milliseconds firstByteAfter;
    int pieceSize = 0;
    std::chrono::milliseconds pause{0};
};

class ToolPacedRead : public testing::TestWithParam<RuleCase> {};

TEST_P(ToolPacedRead, TakesAReplyThatKeepsTheRules) {
    const RuleCase& c = GetParam();
    const auto responder =
        serve(c.baud, {{1, PacedReply{c.firstByteAfter, dailyBlock(), c.pieceSize, c.pause}}});
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("daily.qv"));
    const ToolRun run = readDaily(*responder, c.baud, c.waitMs, out);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    expectDailyValues(out);
    EXPECT_GE(run.elapsedMs, (c.firstByteAfter + PacedResponder::timeOfBytes(32768, c.baud)) / 1ms)
        << "the line was paced";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ToolPacedRead,
    testing::Values(RuleCase{"at_256000_first_byte_after_400ms", 256000, 500, 400ms},
                    RuleCase{"at_115200_first_byte_after_850ms", 115200, 1000, 850ms},
                    RuleCase{"at_57600_first_byte_after_900ms", 57600, 1000, 900ms},
                    RuleCase{"at_57600_in_1KiB_pieces_with_30ms_pauses", 57600, 500, 0ms, 1024,
                             30ms}),
    named::CaseName{});

TEST(ToolPacedRead, AnOverlongDeviceLeavesAQuietLineForTheNext) {
    const auto responder =
        serve(256000, {{1, {0ms, resized(dailyBlock(), 32768 + 2000)}}, {2, {0ms, dailyBlock()}}});
    QTemporaryDir dir;
    const ToolRun run =
        readDaily(*responder, 256000, 250, dir.filePath(QStringLiteral("device{addr}.qv")),
                  QStringLiteral("1,2"));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("device 1 on ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(": a reply of the wrong length, more than 32770 bytes"))
        << run.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"device2.qv"});
    expectDailyValues(dir.filePath(QStringLiteral("device2.qv")));
}

TEST(ToolPacedRead, ATailAfterTheCutNeverMakesUpTheNextDevicesReply) {
    // Device 1 is cut off at 32771 bytes and sends 100 more 50 ms later, well within WaitTime
    // (250 ms) even on a busy machine; device 2 is 100 bytes short. Counted together they would
    // pass for a block.
    constexpr int cut = 32768 + 3;
    const auto responder = serve(256000, {{1, {0ms, resized(dailyBlock(), cut + 100), cut, 50ms}},
                                          {2, {0ms, resized(dailyBlock(), 32768 - 100)}}});
    QTemporaryDir dir;
    const ToolRun run =
        readDaily(*responder, 256000, 250, dir.filePath(QStringLiteral("device{addr}.qv")),
                  QStringLiteral("1,2"));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(": a reply of the wrong length, 32668 bytes instead of 32768"))
        << run.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ToolPacedRead, ASlowEndlessTrickleEndsWithTwoWithinTheBoundItStates) {
    // A byte every WaitTime / 4. The bound at 256000 baud: 32771 bytes at 128000 baud, 33 times
    // WaitTime, 250 ms. A very busy machine holds a byte of a pseudo-terminal back for longer
    // than WaitTime at times (the kernel hands it over from a worker thread of the ordinary
    // class), and the reply then ends by silence: such a run says nothing of the bound and is
    // run again. That the driver ends a reply by silence only when its line had none is proven
    // where its line can be watched, in the driver's own trickle test.
    constexpr auto waitTime = 60ms;
    const auto bound = std::chrono::ceil<std::chrono::milliseconds>(
        2 * PacedResponder::timeOfBytes(32771, 256000) + 33 * waitTime + 250ms);
    QTemporaryDir dir;
    ToolRun run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto responder =
            serve(256000, {{1, testsupport::trickle(450, waitTime / 4, 256000)}});
        run = readDaily(*responder, 256000, int(waitTime.count()),
                        dir.filePath(QStringLiteral("daily.qv")));
        if (!run.err.contains(": a reply of the wrong length"))
            break;
        std::cout << "the machine held the trickle back past WaitTime; run again\n";
    }
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral(": the reply did not end within %1 ms of its first byte")
                             .arg(bound.count())
                             .toUtf8()))
        << run.err.toStdString();
    EXPECT_GE(run.elapsedMs, bound.count());
    // The drain after it gives up 1.5 s + WaitTime later; the tool's start is the rest.
    EXPECT_LE(run.elapsedMs, (bound + 1500ms + waitTime + 1500ms).count());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
