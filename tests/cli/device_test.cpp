// zidave-cli read and scan against the simulator on a pseudo-terminal.
#include "ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ScenarioExpectation.h"
#include "tests/support/StartedDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using named::PrintTo;

QString slaveOf(const sim::Device& device) {
    return QString::fromStdString(device.slavePath());
}

// A file that cannot be opened reads as empty, so comparing the result with text that is not empty
// also fails when the file has gone.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT ends only this helper: when the file cannot be opened the failure is recorded, but
// the calling test goes on. The bytes reach the disk when the QFile closes at the end of the
// scope, so the tool, started later, sees the whole file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The archive file as the store loads it back.
void expectScenario(const QString& path, const sim::ScenarioData& data) {
    TQV loaded;
    // A file that does not load ends this helper, but not the test that called it. The comparisons
    // below would mean nothing on an object that was never filled.
    ASSERT_TRUE(loaded.LoadFromFile(path)) << path.toStdString();
    EXPECT_TRUE(sameRecords(loaded.Archive, expectedArchive(data)));
    EXPECT_EQ(loaded.Settings, expectedSettings(data.settings));
}

// The echo cases repeat a read on a line that also returns what was sent. They expect the same
// file and the same requests as a line without echo, so the echoed bytes must not end up in the
// archive.
struct ReadCase {
    const char* name;
    sim::Scenario scenario;
    bool echo;
};

class ToolRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ToolRead, WritesAFileThatLoadsBackToTheScenario) {
    sim::Options options;
    options.scenario = GetParam().scenario;
    options.echo = GetParam().echo;
    // Address 7 is not what the tool uses when no address is given, which is 1 as the single-kind
    // read shows. The option must therefore reach the request bytes for this test to pass.
    options.address = 7;
    const auto device = startDevice(options);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("device.qv"));
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"), slaveOf(*device),
                                 QStringLiteral("--address=7"), QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("read into " + out.toUtf8())) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(": 100%\n"))
        << "progress as plain lines: " << run.err.toStdString();
    sim::ScenarioData data = sim::scenarioData(GetParam().scenario);
    // The scenario data is made from the scenario alone and knows nothing of the address given to
    // the simulator, so that field is set by hand before the comparison.
    data.settings.deviceAddress = 7;
    expectScenario(out, data);
    // Each pair is the address and the command byte. The comparison is exact in order and number:
    // a block asked for twice, or in another order, fails even if the file comes out right.
    const std::vector<std::array<uint8_t, 2>> whole{
        {7, 0xAC}, {7, 0xAE}, {7, 0xA8}, {7, 0xA4}, {7, 0xA0}};
    EXPECT_EQ(device->requests(), whole);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ToolRead,
                         testing::Values(ReadCase{"demo", sim::Scenario::Demo, false},
                                         ReadCase{"demo_echoed", sim::Scenario::Demo, true},
                                         ReadCase{"full_echoed", sim::Scenario::Full, true}),
                         named::CaseName{});

// The parameterised tests are registered as Scenarios/ToolRead, so plain TEST cases can use the
// suite name ToolRead without putting two fixture classes into one suite, which GoogleTest
// rejects.
TEST(ToolRead, OneKindAsksForThatBlockOnly) {
    const auto device = startDevice({});
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("daily.qv"));
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"), slaveOf(*device),
                                 QStringLiteral("--kind=daily"), QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(device->requests(), (std::vector<std::array<uint8_t, 2>>{{1, 0xAE}}));
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    // Only the daily block was asked for, so the expected archive keeps the scenario's other
    // records and has no events.
    data.events = {};
    TQV loaded;
    ASSERT_TRUE(loaded.LoadFromFile(out));
    EXPECT_TRUE(sameRecords(loaded.Archive, expectedArchive(data)));
    EXPECT_EQ(loaded.Settings, TSettingsBlock{}) << "settings were not asked for";
}

// One failing read: the fault the simulator plays, the options added to the common ones, the exit
// status, and a piece of text that stderr must contain. A piece is enough because the full message
// also holds a pseudo-terminal number that changes from run to run.
struct FailureCase {
    const char* name;
    sim::Fault fault;
    QStringList arguments; // "PORT" stands for the simulator's device
    int exitCode;
    const char* reason;
};

class ToolReadFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ToolReadFailure, ExitsWithTheResultCodeAndLeavesTheFileAsItWas) {
    sim::Options options;
    options.fault = GetParam().fault;
    const auto device = startDevice(options);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("kept.qv"));
    // The output file exists beforehand with known bytes, so a tool that truncated or replaced it
    // before the read had succeeded would be caught below.
    writeFile(out, "an older archive");
    // The short wait keeps the silent cases quick, and it is also the number the message must
    // quote: "nothing came within 150 ms".
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--wait-ms=150"),
                          QStringLiteral("--out"), out};
    // The parameters are built before any simulator runs, so its path can only be put in here.
    // Only an argument that is exactly PORT is replaced.
    for (const QString& argument : GetParam().arguments)
        arguments.append(argument == u"PORT" ? slaveOf(*device) : argument);
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().reason)) << run.err.toStdString();
    EXPECT_EQ(contentOf(out), "an older archive");
    // The old file must be the only one in the directory: a partial or temporary file left beside
    // it fails the test too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.qv")});
}

// A full block is 32768 bytes. One byte short gives 32767 and one byte over gives 32769, both
// reported exactly. Beyond 32770 the tool reports only "more than", so the overlong reply and the
// noise share a message. The hang-up comes after 16384 bytes, half a block. These all exit with 2,
// while a port that cannot be opened exits with 1.
INSTANTIATE_TEST_SUITE_P(
    Failures, ToolReadFailure,
    testing::Values(FailureCase{"silent_address",
                                sim::Fault::None,
                                {QStringLiteral("--port"), QStringLiteral("PORT"),
                                 QStringLiteral("--address=2")},
                                2,
                                "device 2 on /dev/pts/"},
                    // Each fault is named for what it is.
                    FailureCase{"silence_within_the_wait",
                                sim::Fault::Silent,
                                {QStringLiteral("--port"), QStringLiteral("PORT")},
                                2,
                                ": nothing came within 150 ms"},
                    FailureCase{"short_reply",
                                sim::Fault::Short,
                                {QStringLiteral("--port"), QStringLiteral("PORT")},
                                2,
                                ": a reply of the wrong length, 32767 bytes instead of 32768"},
                    FailureCase{"reply_one_byte_long",
                                sim::Fault::Long,
                                {QStringLiteral("--port"), QStringLiteral("PORT"),
                                 QStringLiteral("--kind=dips")},
                                2,
                                ": a reply of the wrong length, 32769 bytes instead of 32768"},
                    FailureCase{"overlong_reply",
                                sim::Fault::Overlong,
                                {QStringLiteral("--port"), QStringLiteral("PORT")},
                                2,
                                ": a reply of the wrong length, more than 32770 bytes"},
                    FailureCase{"noise",
                                sim::Fault::Noise,
                                {QStringLiteral("--port"), QStringLiteral("PORT")},
                                2,
                                ": a reply of the wrong length, more than 32770 bytes"},
                    FailureCase{"hangup",
                                sim::Fault::Hangup,
                                {QStringLiteral("--port"), QStringLiteral("PORT")},
                                2,
                                ": the line closed (hang-up or read error) after 16384 bytes"},
                    FailureCase{
                        "no_such_device",
                        sim::Fault::None,
                        {QStringLiteral("--port"), QStringLiteral("/dev/zidave-no-such-tty")},
                        1,
                        "/dev/zidave-no-such-tty"}),
    named::CaseName{});

TEST(ToolRead, AFileThatCannotBeWrittenExits73) {
    // /dev/null is not a directory, so no file can be created below it, not even by root. That
    // makes the write fail whoever runs the test.
    const auto device = startDevice({});
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--port"), slaveOf(*device),
                 QStringLiteral("--kind=settings"), QStringLiteral("--out=/dev/null/a.qv")});
    EXPECT_EQ(run.exitCode, 73);
    EXPECT_TRUE(run.err.contains("cannot write /dev/null/a.qv: ")) << run.err.toStdString();
    EXPECT_TRUE(device->requests().empty()) << "found out before the device was asked";
}

TEST(ToolRead, APortThisUserMayNotOpenNamesItsGroupAndTheFix) {
    // A system without this group cannot set up the case, so the test is skipped there rather than
    // failed.
    const group* dialout = ::getgrnam("dialout");
    if (dialout == nullptr)
        GTEST_SKIP() << "needs the group dialout";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string why;
    // When the tool cannot be set up to run as that user, the reason comes back in why and becomes
    // the skip message.
    const auto tool = toolForNobody(dir.path(), why);
    if (!tool)
        GTEST_SKIP() << why;
    const auto device = startDevice({});
    const QByteArray slave = QByteArray(device->slavePath().c_str());
    // Owner root, group dialout and mode 0660 leave no permission for other users. A process that
    // is neither root nor in the group is refused by open(), which is the refusal the message has
    // to explain.
    ASSERT_EQ(::chown(slave.constData(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(slave.constData(), 0660), 0);
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    // The file is empty but must exist, because a named config file that is missing ends the tool
    // with 66 before the port matters. Naming it also keeps a Config.ini found elsewhere out of
    // the test.
    writeFile(config, {});
    const ToolRun run =
        runAsNobody(*tool, {QStringLiteral("read"), QStringLiteral("--config"), config,
                            QStringLiteral("--port"), QString::fromUtf8(slave),
                            QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // The port is called COM1 although only a device path was given: with an empty config the path
    // from --port stands behind that default name.
    EXPECT_TRUE(run.err.contains("cannot open the port COM1 (" + slave + "): "))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("group \"dialout\"")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("sudo usermod -aG dialout $USER")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.qv"))));
}

TEST(ToolRead, AListOfDevicesGoesOnAfterOneFails) {
    sim::Options options;
    // Only address 3 answers. The failing address comes first in the list, so the good read can
    // happen only if the tool carries on after the failure.
    options.address = 3;
    const auto device = startDevice(options);
    QTemporaryDir dir;
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"), slaveOf(*device),
                                 QStringLiteral("--address=2,3"), QStringLiteral("--wait-ms=150"),
                                 QStringLiteral("--out"), dir.filePath(QStringLiteral("bus.qv"))});
    EXPECT_EQ(run.exitCode, 2) << "not every device was read";
    EXPECT_TRUE(run.err.contains("device 2 on " + slaveOf(*device).toUtf8() + ": no valid reply"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("device 3 on " + slaveOf(*device).toUtf8() + ": read into"))
        << run.err.toStdString();
    // With a list of addresses the tool puts the address into the file name, so bus.qv becomes
    // bus-3.qv. The exact listing also shows that nothing was written for device 2, nor under the
    // plain name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bus-3.qv")});
    sim::ScenarioData data = sim::scenarioData(sim::Scenario::Demo);
    data.settings.deviceAddress = 3;
    expectScenario(dir.filePath(QStringLiteral("bus-3.qv")), data);
}

TEST(ToolRead, CtrlCAbortsTheReadAndExits3) {
    sim::Options options;
    // At ten bits a byte, 32768 bytes take 32768 * 10 / 9600, about 34 s. The signal therefore
    // arrives in the middle of a block.
    options.baud = 9600; // a block takes half a minute
    const auto device = startDevice(options);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("slow.qv"));
    testsupport::ChildProcess child(toolPath(),
                                    {QStringLiteral("read"), QStringLiteral("--port"),
                                     slaveOf(*device), QStringLiteral("--out"), out},
                                    toolEnvironment());
    // The first progress line shows that the read, and with it the Ctrl-C watch, is running.
    ASSERT_TRUE(child.waitForError("%\n", 10000)) << child.errorOutput().toStdString();
    // The clock starts after the wait for progress, so it measures only the time from the signal
    // to the exit.
    QElapsedTimer clock;
    clock.start();
    child.signal(SIGINT);
    const std::optional<int> exitCode = child.wait(10000);
    // This comes before the exit code is judged: once the child is known to have ended, an empty
    // exit code can only mean that a signal killed it, not that the wait ran out.
    ASSERT_FALSE(child.running());
    // Far less than the half minute a block needs, so a tool that finished the block before it
    // looked at the signal would fail here.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(exitCode.has_value()) << "ended by a signal";
    EXPECT_EQ(exitCode, 3);
    EXPECT_TRUE(child.errorOutput().contains("aborted")) << child.errorOutput().toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// One config file and the options given with it. The reason is text from stderr that shows which
// port or timeout the tool really used, since the exit status alone would not tell the sources
// apart.
struct ConfigCase {
    const char* name;
    const char* config; // "PORT" stands for the simulator's device
    QStringList arguments;
    int exitCode;
    const char* reason;
};

class ToolConfig : public testing::TestWithParam<ConfigCase> {};

TEST_P(ToolConfig, PortDefaultsComeFromConfigIniAndOptionsWin) {
    const auto device = startDevice({});
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    // The replacement is case-sensitive, so the key PortNomber stays as it is and only the capital
    // PORT becomes the simulator's path.
    writeFile(config, QByteArray(GetParam().config).replace("PORT", device->slavePath().c_str()));
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--config"), config,
                          QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))};
    arguments += GetParam().arguments;
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().reason)) << run.err.toStdString();
}

// PortNomber counts from zero, so 2 selects COM3. Without it the tool takes COM1. The simulator
// does not answer to address 9, so the wait must run out and the message names the timeout in
// force: 170 ms from the file, or 60 ms when the option overrides it.
INSTANTIATE_TEST_SUITE_P(Files, ToolConfig,
                         testing::Values(ConfigCase{"mapped_port",
                                                    "PortNomber=2\r\nCOM3=PORT\r\n",
                                                    {QStringLiteral("--kind=settings")},
                                                    0,
                                                    "on COM3 ("},
                                         ConfigCase{"timeout_from_file",
                                                    "COM1=PORT\r\nWaitTime=170\r\n",
                                                    {QStringLiteral("--address=9")},
                                                    2,
                                                    "within 170 ms"},
                                         ConfigCase{"timeout_option_wins",
                                                    "COM1=PORT\r\nWaitTime=170\r\n",
                                                    {QStringLiteral("--address=9"),
                                                     QStringLiteral("--wait-ms=60")},
                                                    2,
                                                    "within 60 ms"}),
                         named::CaseName{});

TEST(ToolConfig, DevicePathOptionWinsOverConfigIniAndEnvironment) {
    const auto device = startDevice({});
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    // The file here and the environment variable below both name a device that does not exist. If
    // either won over --port, the open would fail and the exit status would be 1.
    writeFile(config, "COM1=/dev/zidave-no-such-tty\r\n");
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("ZIDAVE_COM1"), QStringLiteral("/dev/zidave-no-such-tty"));
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--config"), config,
                 QStringLiteral("--port"), slaveOf(*device), QStringLiteral("--kind=settings"),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))},
                environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

// A file asked for by name must be there. Falling back to defaults would hide a mistyped path and
// could read from the wrong port.
TEST(ToolConfig, NamedConfigFileThatDoesNotExistIsAnError) {
    QTemporaryDir dir;
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--config"),
                 dir.filePath(QStringLiteral("none.ini")), QStringLiteral("--port=/dev/null"),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))});
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_TRUE(run.err.contains("none.ini")) << run.err.toStdString();
}

TEST(ToolConfig, ConfigIniBesideTheToolIsItsDefault) {
    const auto device = startDevice({});
    QTemporaryDir dir;
    // The default is looked up beside the executable, so the tool is copied into a directory of
    // its own, where the test can place a Config.ini without touching the build directory.
    const QString copy = dir.filePath(QStringLiteral("zidave-cli"));
    ASSERT_TRUE(QFile::copy(toolPath(), copy));
    writeFile(dir.filePath(QStringLiteral("Config.ini")),
              "PortNomber=1\r\nCOM2=" + QByteArray(device->slavePath().c_str()) + "\r\n");
    // Neither --config nor --port is given, so the port must come from the file beside the copy.
    // PortNomber=1, counted from zero, selects COM2.
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--kind=settings"),
                                 QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))},
                                QString(), copy);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("on COM2 (" + QByteArray(device->slavePath().c_str())))
        << run.err.toStdString();
}

TEST(ToolScan, FindsOnlyTheAnsweringAddressInAboutFourTimeoutsAndOneRead) {
    sim::Options options;
    options.address = 3;
    const auto device = startDevice(options);
    const QString port = slaveOf(*device);
    QTemporaryDir dir;
    // One settings read is timed first on the same port. It gives the bound below a figure for
    // this machine in place of a fixed guess.
    const ToolRun single =
        runTool({QStringLiteral("read"), QStringLiteral("--port"), port,
                 QStringLiteral("--address=3"), QStringLiteral("--kind=settings"),
                 QStringLiteral("--out"), dir.filePath(QStringLiteral("a.qv"))});
    ASSERT_EQ(single.exitCode, 0) << single.err.toStdString();

    constexpr int waitMs = 200;
    const ToolRun scan =
        runTool({QStringLiteral("scan"), QStringLiteral("--port"), port, QStringLiteral("--from=1"),
                 QStringLiteral("--to=5"), QStringLiteral("--wait-ms=%1").arg(waitMs)});
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    // The row holds the address that was asked, the address stored in the device's settings and
    // the archive period. Silent addresses get no row.
    EXPECT_EQ(scan.out, "address\tdevice address\tarchive period, s\n3\t3\t60\n");
    // Of the addresses 1 to 5, four stay silent: 4 * 200 = 800 ms at least. With a single read of,
    // say, 300 ms the upper bound is 800 + 300 + 1000 = 2100 ms, which leaves no room for a second
    // try at each silent address plus much else.
    EXPECT_GE(scan.elapsedMs, qint64{4} * waitMs);
    EXPECT_LT(scan.elapsedMs, qint64{4} * waitMs + single.elapsedMs + 1000)
        << "one settings read took " << single.elapsedMs << " ms";
    std::vector<uint8_t> asked;
    for (const auto& request : device->requests()) {
        EXPECT_EQ(request[1], 0xAC);
        asked.push_back(request[0]);
    }
    // The leading 3 is the single read made before the scan, as the simulator keeps all requests.
    // Then come 1 to 5 in order, once each, so a silent address is not asked again.
    EXPECT_EQ(asked, (std::vector<uint8_t>{3, 1, 2, 3, 4, 5}));
}

// The count that ends a scan in the plural of the locale's language: English has two forms.
TEST(ToolScan, CountsTheDevicesThatAnsweredInTheWordsOfTheLocale) {
    sim::Options options;
    options.address = 1;
    const auto one = startDevice(options);
    // The options are reused: the second simulator still answers to 1 and now to 2 as well. The
    // same scan up to address 2 thus finds one device on the first port and two on the second.
    options.busAddresses = {2};
    const auto two = startDevice(options);
    // The device is held by reference, which is valid because both simulators outlive the loop.
    struct Expected {
        const sim::Device& device;
        const char* locale;
        const char* line;
    };
    // C.UTF-8 must count in English too, with "1 device" but "2 devices". In Russian, 2 takes the
    // form used for small numbers, which differs from both the singular and the form for larger
    // counts.
    for (const auto& [device, locale, line] :
         {Expected{*one, "C.UTF-8", "1 device answered on %1\n"},
          Expected{*two, "C.UTF-8", "2 devices answered on %1\n"},
          Expected{*two, "en_US.UTF-8", "2 devices answered on %1\n"},
          Expected{*two, "ru_RU.UTF-8", "на %1 ответили 2 устройства\n"}}) {
        const QString port = slaveOf(device);
        const ToolRun scan = runTool({QStringLiteral("scan"), QStringLiteral("--port"), port,
                                      QStringLiteral("--to=2"), QStringLiteral("--wait-ms=300")},
                                     QString::fromUtf8(locale));
        EXPECT_EQ(scan.exitCode, 0) << locale << scan.err.toStdString();
        // The count must be the very last thing on stderr, after any progress output.
        EXPECT_TRUE(scan.err.endsWith(QString::fromUtf8(line).arg(port).toUtf8()))
            << locale << ": " << scan.err.toStdString();
    }
}

TEST(ToolScan, NoAnswerAndNoPortHaveTheirOwnStatus) {
    sim::Options options;
    // The device sits at 9, outside the scanned range, so the port opens but nobody answers. That
    // is status 2, distinct from the 1 given for a port that does not exist.
    options.address = 9;
    const auto device = startDevice(options);
    const ToolRun silent =
        runTool({QStringLiteral("scan"), QStringLiteral("--port"), slaveOf(*device),
                 QStringLiteral("--to=2"), QStringLiteral("--wait-ms=50")});
    EXPECT_EQ(silent.exitCode, 2) << silent.err.toStdString();
    // The header is printed even when no device was found, so a script that reads stdout gets a
    // table with no rows rather than nothing.
    EXPECT_EQ(silent.out, "address\tdevice address\tarchive period, s\n");
    const ToolRun missing =
        runTool({QStringLiteral("scan"), QStringLiteral("--port=/dev/zidave-no-such-tty")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("no such device")) << missing.err.toStdString();
}

} // namespace
