// zidave-cli as cron and systemd run it: outputs that are not regular files, inputs that would
// block or never end, signals, and a reason for every failure. Every run prints its exit
// status, time and peak memory as a "[ measure ]" line.
#include "ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileNodes.h"
#include "tests/support/NamedCases.h"
#include "tests/support/Sanitized.h"

#include "data/ArchiveFile.h"
#include "data/QV.h"
#include "sim/SimDevice.h"
#include "tests/support/StartedDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using named::PrintTo;
using testsupport::sanitized;

constexpr qint64 timeLimitMs = sanitized ? 10000 : 2000;
constexpr long memoryLimitKb = 64L * 1024;
constexpr qint64 sparseSize = qint64(1) << 30;
// The system's reasons in the tests' words.
const QString locale = QStringLiteral("C.UTF-8");

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

void report(const std::string& name, const ToolRun& run) {
    std::printf("[ measure ] %s: exit %d, %lld ms, peak %ld kB\n", name.c_str(), run.exitCode,
                static_cast<long long>(run.elapsedMs), run.peakResidentKb);
    std::fflush(stdout);
}

std::string currentCase() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

// The run ended in time and within the memory bound.
void expectBounded(const ToolRun& run) {
    EXPECT_FALSE(run.crashed) << "ended by a signal or still running";
    EXPECT_LT(run.elapsedMs, timeLimitMs);
    if (!sanitized) {
        EXPECT_LT(run.peakResidentKb, memoryLimitKb);
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString slaveOf(const sim::Device& device) {
    return QString::fromStdString(device.slavePath());
}

// An archive with records in every list, as the window saves it.
QString saveArchive(const QTemporaryDir& dir, const QString& name = QStringLiteral("day.qv")) {
    TQV store;
    for (auto& events : store.Archive.Events)
        events.push_back({36600.5, 3, 220});
    for (auto& daily : store.Archive.Daily)
        daily.push_back({36600, 0.25, 210, 0.75, 230});
    QString path = dir.filePath(name);
    EXPECT_TRUE(store.SaveToFile(path));
    return path;
}

// Nothing of a write that failed or finished is left behind: no temporary file.
void expectNoLeftovers(const QTemporaryDir& dir) {
    const QStringList hidden =
        QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : hidden)
        EXPECT_FALSE(name.startsWith(u'.')) << "left behind: " << name.toStdString();
}

// --- Outputs that are not regular files -------------------------------------------------

enum class Writer { Export, Read };
enum class Target { Node, FullNode, FifoWithReader, FifoWithoutReader, LinkToNode, Socket, Folder };

struct OutputCase {
    const char* name;
    Writer writer;
    Target target;
    int exitCode;
    const char* message;
    bool beforeRequest; // read: refused before the device is asked anything
};

class OutputTarget : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTarget, KeepsTheNodeAndEndsInTime) {
    const OutputCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    QString out;
    switch (c.target) {
    case Target::Node:
        out = testsupport::makeCharacterNode(dir.filePath(QStringLiteral("node")), 3, why);
        break;
    case Target::FullNode:
        out = testsupport::makeCharacterNode(dir.filePath(QStringLiteral("full")), 7, why);
        break;
    case Target::LinkToNode:
        if (!testsupport::makeCharacterNode(dir.filePath(QStringLiteral("node")), 3, why)
                 .isEmpty()) {
            out = dir.filePath(QStringLiteral("link.qv"));
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("node")), out));
        }
        break;
    case Target::FifoWithReader:
    case Target::FifoWithoutReader:
        out = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(native(out).constData(), 0666), 0) << std::strerror(errno);
        break;
    case Target::Socket:
        out = dir.filePath(QStringLiteral("socket"));
        ASSERT_TRUE(testsupport::makeSocketNode(out));
        break;
    case Target::Folder:
        out = dir.filePath(QStringLiteral("folder"));
        ASSERT_TRUE(QDir().mkpath(out));
        break;
    }
    if (out.isEmpty())
        GTEST_SKIP() << why;
    const mode_t typeBefore = testsupport::fileType(out);
    std::unique_ptr<testsupport::FifoReader> reader;
    if (c.target == Target::FifoWithReader)
        reader = std::make_unique<testsupport::FifoReader>(out);

    std::unique_ptr<sim::Device> device;
    ToolRun run;
    if (c.writer == Writer::Export) {
        run = runTool({QStringLiteral("export"), saveArchive(dir), QStringLiteral("--out"), out},
                      locale);
    } else {
        device = startDevice();
        run = runTool({QStringLiteral("read"), QStringLiteral("--port"), slaveOf(*device),
                       QStringLiteral("--kind=settings"), QStringLiteral("--out"), out},
                      locale);
    }
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    expectBounded(run);
    EXPECT_EQ(testsupport::fileType(out), typeBefore) << "the node was replaced";
    if (c.target == Target::LinkToNode) {
        EXPECT_EQ(testsupport::fileType(out, false), mode_t(S_IFLNK)) << "the link was replaced";
    }
    if (device) {
        EXPECT_EQ(device->requests().empty(), c.beforeRequest);
    }
    if (reader) {
        const QByteArray got = reader->finish();
        if (c.writer == Writer::Export)
            EXPECT_TRUE(got.startsWith("Напряжения провалов")) << got.left(80).toStdString();
        else
            EXPECT_TRUE(archivefile::parse(std::span(
                reinterpret_cast<const uint8_t*>(got.constData()), std::size_t(got.size()))))
                << got.size() << " bytes";
    }
    expectNoLeftovers(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, OutputTarget,
    testing::Values(
        OutputCase{"export_onto_device_node", Writer::Export, Target::Node, 0, "", false},
        OutputCase{"export_onto_fifo_with_reader", Writer::Export, Target::FifoWithReader, 0, "",
                   false},
        OutputCase{"export_onto_fifo_without_reader", Writer::Export, Target::FifoWithoutReader, 73,
                   "it is a FIFO that no process reads", false},
        OutputCase{"export_onto_link_to_node", Writer::Export, Target::LinkToNode, 0, "", false},
        OutputCase{"export_onto_socket", Writer::Export, Target::Socket, 73, "it is a socket",
                   false},
        OutputCase{"export_onto_folder", Writer::Export, Target::Folder, 73, "it is a folder",
                   false},
        OutputCase{"export_onto_full_device", Writer::Export, Target::FullNode, 73,
                   "No space left on device", false},
        OutputCase{"read_onto_device_node", Writer::Read, Target::Node, 0, "read into", false},
        OutputCase{"read_onto_fifo_with_reader", Writer::Read, Target::FifoWithReader, 0,
                   "read into", false},
        OutputCase{"read_onto_fifo_without_reader", Writer::Read, Target::FifoWithoutReader, 73,
                   "read, but cannot write", false},
        OutputCase{"read_onto_link_to_node", Writer::Read, Target::LinkToNode, 0, "read into",
                   false},
        OutputCase{"read_onto_socket", Writer::Read, Target::Socket, 73, "it is a socket", true},
        OutputCase{"read_onto_folder", Writer::Read, Target::Folder, 73, "it is a folder", true},
        OutputCase{"read_onto_full_device", Writer::Read, Target::FullNode, 73,
                   "No space left on device", false}),
    named::CaseName{});

TEST(OutputTarget, ReadIntoAMissingFolderEndsBeforeAnyRequestReachesTheDevice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("requests.log"));
    testsupport::ChildProcess sim(QStringLiteral(ZIDAVE_SIM_PROGRAM),
                                  {QStringLiteral("--log"), log});
    const QString port = sim.readLine(5000).value_or(QString());
    ASSERT_FALSE(port.isEmpty()) << sim.errorOutput().toStdString();
    const QString out = dir.filePath(QStringLiteral("missing/today.qv"));
    const ToolRun run = runTool(
        {QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("--out"), out},
        locale);
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 73) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cannot write " + native(out) + ": the folder " +
                                 native(dir.filePath(QStringLiteral("missing"))) +
                                 " does not exist"))
        << run.err.toStdString();
    expectBounded(run);
    EXPECT_EQ(contentOf(log), QByteArray()) << "the device was asked";

    // The log does show a request that reaches the device.
    const ToolRun settings = runTool({QStringLiteral("read"), QStringLiteral("--port"), port,
                                      QStringLiteral("--kind=settings"), QStringLiteral("--out"),
                                      dir.filePath(QStringLiteral("today.qv"))},
                                     locale);
    EXPECT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    EXPECT_TRUE(contentOf(log).startsWith("01 AC")) << contentOf(log).toStdString();
}

TEST(OutputTarget, ScanWithStandardOutputClosedEndsBeforeAnyRequest) {
    const auto device = startDevice();
    // The shell closes standard output and then becomes the tool.
    const ToolRun run = runTool({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"),
                                 toolPath(), QStringLiteral("scan"), QStringLiteral("--port"),
                                 slaveOf(*device), QStringLiteral("--to=3")},
                                locale, QStringLiteral("/bin/sh"));
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 73) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cannot write to standard output: it is closed"))
        << run.err.toStdString();
    EXPECT_TRUE(device->requests().empty());
}

// --- Inputs that would block or never end -----------------------------------------------

enum class Reader { Export, Settings, Config };
enum class Input { FifoWithoutWriter, DevZero, Sparse };

struct InputCase {
    const char* name;
    Reader reader;
    Input input;
    int exitCode;
    const char* message;
};

class InputSource : public testing::TestWithParam<InputCase> {};

TEST_P(InputSource, EndsInTimeWithinTheMemoryBound) {
    const InputCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString input;
    switch (c.input) {
    case Input::FifoWithoutWriter:
        input = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(native(input).constData(), 0666), 0) << std::strerror(errno);
        break;
    case Input::DevZero:
        input = QStringLiteral("/dev/zero"); // read only
        break;
    case Input::Sparse: {
        input = dir.filePath(QStringLiteral("sparse"));
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(sparseSize));
        break;
    }
    }
    QStringList arguments;
    switch (c.reader) {
    case Reader::Export:
        arguments = {QStringLiteral("export"), input};
        break;
    case Reader::Settings:
        arguments = {QStringLiteral("settings"), input};
        break;
    case Reader::Config:
        arguments = {QStringLiteral("read"),
                     QStringLiteral("--config"),
                     input,
                     QStringLiteral("--port=/dev/zidave-no-such-tty"),
                     QStringLiteral("--out"),
                     dir.filePath(QStringLiteral("a.qv"))};
        break;
    }
    const ToolRun run = runTool(arguments, locale);
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    expectBounded(run);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputSource,
    testing::Values(
        InputCase{"export_of_fifo_without_writer", Reader::Export, Input::FifoWithoutWriter, 66,
                  "damaged: the settings block takes 34 bytes, the file ends at byte 0"},
        InputCase{"export_of_dev_zero", Reader::Export, Input::DevZero, 66,
                  "not an archive: it goes on past the 23068386 bytes"},
        InputCase{"export_of_sparse_1_gb", Reader::Export, Input::Sparse, 66,
                  "not an archive: it is 1073741824 bytes, more than the 23068386"},
        InputCase{"settings_of_fifo_without_writer", Reader::Settings, Input::FifoWithoutWriter, 66,
                  "the file ends at byte 0"},
        InputCase{"settings_of_dev_zero", Reader::Settings, Input::DevZero, 66,
                  "goes on past the 23068386 bytes"},
        InputCase{"settings_of_sparse_1_gb", Reader::Settings, Input::Sparse, 66,
                  "it is 1073741824 bytes"},
        // An empty Config.ini: every key takes its default, and the port named is missing.
        InputCase{"config_of_fifo_without_writer", Reader::Config, Input::FifoWithoutWriter, 1,
                  "there is no such device"},
        InputCase{"config_of_dev_zero", Reader::Config, Input::DevZero, 66,
                  "cannot read configuration file /dev/zero: it goes on past the 65536 bytes"},
        InputCase{"config_of_sparse_1_gb", Reader::Config, Input::Sparse, 66,
                  "it is 1073741824 bytes, more than the 65536"}),
    named::CaseName{});

TEST(InputSource, DashReadsTheArchiveFromStandardInputWithTheSameBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archive = saveArchive(dir);
    const ToolRun fromFile =
        runTool({QStringLiteral("export"), archive, QStringLiteral("--list=13")}, locale);
    const ToolRun piped =
        runTool({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--list=13")},
                toolEnvironment(locale), toolPath(), archive);
    report(currentCase() + " (archive)", piped);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, fromFile.out);
    EXPECT_FALSE(piped.out.isEmpty());

    const ToolRun endless =
        runTool({QStringLiteral("settings"), QStringLiteral("-")}, toolEnvironment(locale),
                toolPath(), QStringLiteral("/dev/zero"));
    report(currentCase() + " (/dev/zero)", endless);
    EXPECT_EQ(endless.exitCode, 66);
    EXPECT_TRUE(endless.err.contains("the archive file from standard input: not an archive"))
        << endless.err.toStdString();
    expectBounded(endless);
}

// --- Signals ----------------------------------------------------------------------------

struct SignalCase {
    const char* name;
    int number;
};

class ReadSignal : public testing::TestWithParam<SignalCase> {
protected:
    // One paced read, signalled once it runs: the milliseconds from the signal to the read's
    // ": aborted", or nullopt if it did not end as aborted with the older file kept.
    std::optional<qint64> abortOnce() {
        sim::Options options;
        options.baud = 9600; // a block takes half a minute
        const auto device = startDevice(options);
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("kept.qv"));
        writeFile(out, "an older archive");
        testsupport::ChildProcess child(toolPath(),
                                        {QStringLiteral("read"), QStringLiteral("--port"),
                                         slaveOf(*device), QStringLiteral("--out"), out},
                                        toolEnvironment(locale));
        // The first progress line: the read, and with it the signal watch, is running.
        if (!child.waitForError("%\n", 10000)) {
            ADD_FAILURE() << "no progress: " << child.errorOutput().toStdString();
            return std::nullopt;
        }
        QElapsedTimer clock;
        clock.start();
        child.signal(GetParam().number);
        const bool aborted = child.waitForError(": aborted", 10000);
        const qint64 untilAborted = clock.elapsed();
        const std::optional<int> exitCode = child.wait(10000);
        const qint64 untilEnd = clock.elapsed();
        std::printf("[ measure ] %s: exit %d, %lld ms from the signal to \"aborted\", %lld ms to "
                    "the end, peak %ld kB\n",
                    currentCase().c_str(), exitCode.value_or(-1),
                    static_cast<long long>(untilAborted), static_cast<long long>(untilEnd),
                    child.peakResidentKb());
        EXPECT_TRUE(aborted) << child.errorOutput().toStdString();
        EXPECT_FALSE(child.running());
        EXPECT_EQ(exitCode, 3) << "ended by the signal itself";
        // Against a hang on the way out, which a sanitizer's leak check makes slow.
        EXPECT_LT(untilEnd, sanitized ? 3000 : 1000);
        EXPECT_EQ(contentOf(out), "an older archive");
        expectNoLeftovers(dir);
        if (!aborted || exitCode != 3)
            return std::nullopt;
        return untilAborted;
    }
};

// The watch cancels the read at once; the progress tick alone would see the signal only when
// it next prints, 100 ms after the line the signal follows. A busy machine only adds to the
// time, so the fastest of three reads is judged.
TEST_P(ReadSignal, AbortsAPacedReadLikeCtrlCAndKeepsTheFile) {
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> ms = abortOnce();
        ASSERT_TRUE(ms);
        fastest = std::min(fastest, *ms);
    }
    std::printf("[ measure ] %s: %lld ms, the fastest of three\n", currentCase().c_str(),
                static_cast<long long>(fastest));
    EXPECT_LT(fastest, 50);
}

INSTANTIATE_TEST_SUITE_P(Signals, ReadSignal,
                         testing::Values(SignalCase{"sigterm", SIGTERM},
                                         SignalCase{"sighup", SIGHUP}),
                         named::CaseName{});

// --- A reason for every failure ---------------------------------------------------------

TEST(FailureReason, ADamagedArchiveSaysWhereItEndsTooSoon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQV store;
    store.Archive.Events[3].resize(4);
    const QString archive = dir.filePath(QStringLiteral("cut.qv"));
    ASSERT_TRUE(store.SaveToFile(archive));
    // Settings, three empty sections, then list 3's count and the first bytes of its records.
    ASSERT_TRUE(QFile::resize(archive, 60));
    const ToolRun run = runTool({QStringLiteral("export"), archive}, locale);
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_TRUE(run.err.contains("cannot read the archive file " + native(archive) +
                                 ": damaged: list 3 promises 4 records, the file ends at byte 60"))
        << run.err.toStdString();
}

TEST(FailureReason, AnArchiveThisUserMayNotReadSaysSoWithTheSystemsText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    const auto tool = toolForNobody(dir.path(), why, locale);
    if (!tool)
        GTEST_SKIP() << why;
    const QString archive = saveArchive(dir);
    ASSERT_TRUE(QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner));
    const ToolRun run = runAsNobody(*tool, {QStringLiteral("export"), archive});
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_TRUE(
        run.err.contains(native(archive) + ": no permission to read it (Permission denied)"))
        << run.err.toStdString();
}

// A pseudo-terminal: neither a group to join nor a udev rule would reach it.
TEST(FailureReason, APseudoTerminalOnlyItsOwnerMayUseGetsNoAdviceToJoinAGroupOrAddARule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    const auto tool = toolForNobody(dir.path(), why, locale);
    if (!tool)
        GTEST_SKIP() << why;
    const auto device = startDevice();
    const QByteArray slave = native(slaveOf(*device));
    ASSERT_EQ(::chown(slave.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(slave.constData(), 0600), 0);
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    writeFile(config, {});
    const ToolRun run =
        runAsNobody(*tool, {QStringLiteral("read"), QStringLiteral("--config"), config,
                            QStringLiteral("--port"), QString::fromUtf8(slave),
                            QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))});
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("only its owner \"root\" may use this pseudo-terminal: run the "
                                 "program as root"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("udev")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("usermod")) << run.err.toStdString();
    EXPECT_TRUE(device->requests().empty());
}

TEST(FailureReason, ACsvSetThatFailsPartWayTakesBackTheFilesItWrote) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    const QString full =
        testsupport::makeCharacterNode(dir.filePath(QStringLiteral("full")), 7, why);
    if (full.isEmpty())
        GTEST_SKIP() << why;
    // Table 5 goes to a device that is always full, after 0..4 were written.
    ASSERT_TRUE(QFile::link(full, dir.filePath(QStringLiteral("t-05.csv"))));
    const ToolRun run =
        runTool({QStringLiteral("export"), saveArchive(dir), QStringLiteral("--format=csv"),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("t-{list}.csv"))},
                locale);
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 73);
    EXPECT_TRUE(run.err.contains("cannot write " + native(dir.filePath("t-05.csv")) +
                                 ": No space left on device"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("removed the 5 files already written")) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("t-*")}, QDir::Files | QDir::System),
              QStringList{QStringLiteral("t-05.csv")});
    EXPECT_EQ(testsupport::fileType(full), mode_t(S_IFCHR));
}

struct WaitCase {
    const char* name;
    const char* config; // "PORT" stands for the simulator's device
    QStringList arguments;
    const char* message;
};

class ZeroWait : public testing::TestWithParam<WaitCase> {};

TEST_P(ZeroWait, IsRefusedBeforeAnyRequest) {
    const auto device = startDevice();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    writeFile(config, QByteArray(GetParam().config).replace("PORT", device->slavePath().c_str()));
    const ToolRun run =
        runTool(QStringList{QStringLiteral("read"), QStringLiteral("--config"), config,
                            QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))} +
                    GetParam().arguments,
                locale);
    report(currentCase(), run);
    EXPECT_EQ(run.exitCode, 64) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().message)) << run.err.toStdString();
    EXPECT_TRUE(device->requests().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.qv"))));
}

INSTANTIATE_TEST_SUITE_P(
    Timeouts, ZeroWait,
    testing::Values(WaitCase{"option_0",
                             "COM1=PORT\r\n",
                             {QStringLiteral("--wait-ms=0")},
                             "--wait-ms 0: expected 1..65535"},
                    WaitCase{"config_0", "COM1=PORT\r\nWaitTime=0\r\n", {}, "gives WaitTime 0"},
                    WaitCase{"config_65536_narrowed_to_0",
                             "COM1=PORT\r\nWaitTime=65536\r\n",
                             {},
                             "gives WaitTime 0"}),
    named::CaseName{});

TEST(ZeroWait, AnOptionOverridesAConfigWaitTimeOf0) {
    const auto device = startDevice();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    writeFile(config, "COM1=" + QByteArray(device->slavePath().c_str()) + "\r\nWaitTime=0\r\n");
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--config"), config,
                                 QStringLiteral("--wait-ms=200"), QStringLiteral("--kind=settings"),
                                 QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))},
                                locale);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

} // namespace
