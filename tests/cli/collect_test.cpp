// zidave-cli collect and history --status as processes: a fleet of twelve monitors on four
// lines (one local, three behind ser2net, one of those faulty), the attempts in the history,
// what is due on a second run, a dry run, and two collects on one line.
#include "ToolProcess.h"
#include "sim/SimDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Ser2net.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::DeviceBehindConverter;
using testsupport::Ser2net;

constexpr int FastBaud = 2000000;

// What the history holds for one monitor: reads stored, tries recorded with whatever outcome, and
// the tries among them that ended in "ok".
struct Counts {
    qint64 reads = 0, attempts = 0, good = 0;
};

// Each test gets a temporary folder of its own with the fleet file, the database and the lock
// folder. The helpers build the command lines from these paths, so several collects in one test
// share history and locks, while tests cannot disturb each other.
class Collect : public testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so without ser2net no test of this fixture
    // runs, including those that use only a local device.
    void SetUp() override {
        if (Ser2net::program().isEmpty())
            GTEST_SKIP() << Ser2net::NotInstalled;
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The file is closed when the function returns, so the text is on disk before a tool process
    // opens it.
    void writeFleet(const QByteArray& text) {
        QFile file(path("fleet.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QStringList collectArguments(const QStringList& more = {}) const {
        return QStringList{QStringLiteral("collect"),
                           QStringLiteral("--fleet"),
                           path("fleet.ini"),
                           QStringLiteral("--db"),
                           path("h.sqlite"),
                           QStringLiteral("--lock-dir"),
                           path("locks")} +
               more;
    }

    // Blocks until the tool has ended; startCollect is for tests that must act while it runs.
    ToolRun collect(const QStringList& more = {}) { return runTool(collectArguments(more)); }

    // A collect as a process of its own, running on.
    std::unique_ptr<testsupport::ChildProcess> startCollect(const QStringList& more = {}) const {
        return std::make_unique<testsupport::ChildProcess>(toolPath(), collectArguments(more),
                                                           toolEnvironment());
    }

    ToolRun status(const QString& format = QStringLiteral("tsv")) {
        return runTool({QStringLiteral("history"), QStringLiteral("--status"),
                        QStringLiteral("--fleet"), path("fleet.ini"), QStringLiteral("--db"),
                        path("h.sqlite"), QStringLiteral("--format"), format});
    }

    // A collect started, once the device has its request.
    std::unique_ptr<testsupport::ChildProcess> collectUnderWay(const sim::Device& device) {
        auto running = startCollect();
        // The limit keeps a collect that never sends its request from hanging the test. The check
        // after the loop then fails with the tool's own messages, and the process is still
        // returned because a function with a result cannot use ASSERT.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (device.requests().empty() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(device.requests().empty()) << running->errorOutput().toStdString();
        return running;
    }

    // Reads and attempts of a monitor, seen through a plain connection.
    Counts counts(const QString& monitor) {
        Counts result;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("counts"));
            db.setDatabaseName(path("h.sqlite"));
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            // The reads hang on a device row and need the join, whereas an attempt carries the
            // monitor's name itself. Since each column is a COUNT, a monitor without records gives
            // zeros and not an empty result.
            query.prepare(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM reads r JOIN devices d ON d.id = r.device_id "
                "WHERE d.name = :m), (SELECT COUNT(*) FROM attempts WHERE monitor = :m), "
                "(SELECT COUNT(*) FROM attempts WHERE monitor = :m AND outcome = 'ok')"));
            query.bindValue(QStringLiteral(":m"), monitor);
            EXPECT_TRUE(query.exec() && query.next());
            result = {query.value(0).toLongLong(), query.value(1).toLongLong(),
                      query.value(2).toLongLong()};
        }
        // Qt wants no database or query object left on a connection when it is removed, hence the
        // inner block that destroys both first. Removing it also frees the name for the next call.
        QSqlDatabase::removeDatabase(QStringLiteral("counts"));
        return result;
    }

    QTemporaryDir dir;
};

// One simulated line with three monitors, at addresses 1, 2 and 3. A fault given here belongs to
// the line's options, and the fleet test expects it from all three monitors.
sim::Options busOf(sim::Fault fault = sim::Fault::None) {
    sim::Options options;
    options.baud = FastBaud;
    options.address = 1;
    options.busAddresses = {2, 3};
    options.fault = fault;
    return options;
}

// The reply time-out leaves room for a loaded machine: a simulator held back for longer cuts
// its reply short, and the rest of it spoils the next monitor's on the same bus.
QByteArray section(const QString& name, const QString& port, int address, int retries = 0) {
    // "retries" counts the tries after the first one, so 0 means a single try and 1 means two.
    // With "every = 1d" a monitor read a moment ago is not due again within the same test.
    return QStringLiteral("[%1]\nport = %2\naddress = %3\nkinds = daily\nevery = 1d\n"
                          "wait-ms = 300\nretries = %4\ntime-limit = 20s\n\n")
        .arg(name, port)
        .arg(address)
        .arg(retries)
        .toUtf8();
}

// Three lines answer well and one cuts its replies short, which gives nine good monitors and three
// bad ones. The first collect must keep the nine, the status must list the three as overdue, and
// the second collect must try only those three again.
TEST_F(Collect, ReadsAFleetOnFourLinesAndOnlyWhatIsDueTheSecondTime) {
    sim::Device local(busOf());
    std::string error;
    ASSERT_TRUE(local.start(error)) << error;
    DeviceBehindConverter raw(busOf(), Ser2net::Mode::Raw);
    DeviceBehindConverter telnet(busOf(), Ser2net::Mode::Rfc2217);
    DeviceBehindConverter faulty(busOf(sim::Fault::Short), Ser2net::Mode::Rfc2217);
    for (const auto* line : {&raw, &telnet, &faulty})
        ASSERT_TRUE(line->ready()) << line->problem.toStdString();
    const std::pair<const char*, QString> lines[] = {
        {"local", QString::fromStdString(local.slavePath())},
        {"raw", raw.converter->url(0)},
        {"telnet", telnet.converter->url(0)},
        {"faulty", faulty.converter->url(0)}};
    QByteArray fleet = "# twelve monitors on four lines\n";
    for (const auto& [name, port] : lines)
        for (int address = 1; address <= 3; ++address)
            // One faulty monitor is tried again (a second later); the pause is not waited
            // for the others, to keep the test short.
            fleet += section(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(address), port,
                             address, QLatin1String(name) == "faulty" && address == 1 ? 1 : 0);
    writeFleet(fleet);

    const ToolRun first = collect();
    // The exit code tells the outcomes apart: 1 when some monitors were read and some failed, 2
    // when none of the due ones was read, as in the second run below.
    EXPECT_EQ(first.exitCode, 1) << "some failed: " << first.err.toStdString();
    // One line per monitor, not per try: faulty-1 is tried twice and still reports once.
    EXPECT_EQ(first.err.count('\n'), 12) << first.err.toStdString();
    for (const auto& [name, port] : lines) {
        for (int address = 1; address <= 3; ++address) {
            const QString monitor = QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(address);
            const Counts kept = counts(monitor);
            if (QLatin1String(name) == "faulty") {
                // Only faulty-1 has a retry in its section, so its message names try 2 and two
                // attempts are stored; the other two stop at try 1.
                const int tries = address == 1 ? 2 : 1;
                EXPECT_TRUE(first.err.contains(
                    (monitor +
                     QStringLiteral(": wrong-data at try %1: no valid reply on ").arg(tries) +
                     port + QStringLiteral(": a reply of the wrong length, 32767 bytes"))
                        .toUtf8()))
                    << first.err.toStdString();
                EXPECT_EQ(kept.reads, 0) << monitor.toStdString();
                // Failed tries are recorded as attempts although they store no read.
                EXPECT_EQ(kept.attempts, tries) << monitor.toStdString();
            } else {
                EXPECT_TRUE(first.err.contains(
                    (monitor + QStringLiteral(": read and kept (try 1)")).toUtf8()))
                    << first.err.toStdString();
                EXPECT_EQ(kept.reads, 1) << monitor.toStdString();
                EXPECT_EQ(kept.good, 1) << monitor.toStdString();
            }
        }
    }

    const ToolRun overdue = status();
    // The status itself ends with 1 while monitors are overdue, so a script need not parse the
    // table.
    EXPECT_EQ(overdue.exitCode, 1) << overdue.err.toStdString();
    EXPECT_TRUE(overdue.err.contains("overdue: faulty-1, faulty-2, faulty-3"))
        << overdue.err.toStdString();
    EXPECT_TRUE(overdue.out.contains("faulty-2\t1d\t\tyes\t")) << overdue.out.toStdString();
    EXPECT_TRUE(overdue.out.contains("\twrong-data\tno valid reply on "))
        << overdue.out.toStdString();

    // Taken before the second run, so that an equal count afterwards shows that the good line was
    // sent no request at all.
    const std::size_t localRequests = local.requests().size();
    const ToolRun second = collect();
    EXPECT_EQ(second.exitCode, 2) << "none of the due ones: " << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("local-1: not due (last good read "))
        << second.err.toStdString();
    EXPECT_EQ(local.requests().size(), localRequests) << "a monitor read the first time is not due";
    EXPECT_EQ(counts(QStringLiteral("raw-2")).attempts, 1);
    // Two runs of two tries make 4 for faulty-1, and two runs of one try make 2 for faulty-3.
    // raw-2 stays at 1 because being skipped as not due is not recorded as an attempt.
    EXPECT_EQ(counts(QStringLiteral("faulty-1")).attempts, 4);
    EXPECT_EQ(counts(QStringLiteral("faulty-3")).attempts, 2);
}

// The Cyrillic name also checks that it passes unharmed from the fleet file to the error output.
// The device must see no request and the database must not even be created.
TEST_F(Collect, ADryRunSaysWhatIsDueAndTouchesNothing) {
    sim::Device device(busOf());
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    writeFleet(section(QStringLiteral("Северная"), QString::fromStdString(device.slavePath()), 2));
    const ToolRun run = collect({QStringLiteral("--dry-run")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The joined std::string is a temporary that lives until the end of the full expression, so
    // the pointer from c_str() stays valid during contains().
    EXPECT_TRUE(run.err.contains(("Северная: due, would be read at address 2 on " +
                                  device.slavePath() + " (last good read never)")
                                     .c_str()))
        << run.err.toStdString();
    EXPECT_TRUE(device.requests().empty());
    EXPECT_FALSE(QFile::exists(path("h.sqlite")));
}

// Three collects meet on one line. The first reads it; the one with --wait stays until the line is
// free and then finds the monitor already read; the one without gives up at once with exit code 2.
TEST_F(Collect, ASecondCollectLeavesOrWaitsForABusyLineAndNeverReadsItTwice) {
    sim::Options slow = busOf();
    slow.baud = 115200; // a daily block takes about 2.8 s
    sim::Device device(slow);
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    writeFleet(section(QStringLiteral("A"), QString::fromStdString(device.slavePath()), 1));
    // The request seen by the device proves that the first collect is already on the line, so the
    // two started next are sure to find it busy as long as they start within the 2.8 s of the
    // read.
    const auto running = collectUnderWay(device);
    // Both start while the first one reads: neither has to wait for the other to start.
    const auto waiting = startCollect({QStringLiteral("--wait")});
    const ToolRun left = collect();
    EXPECT_EQ(left.exitCode, 2) << left.err.toStdString();
    EXPECT_TRUE(left.err.contains("A: skipped: another collect is reading this line"))
        << left.err.toStdString();
    EXPECT_EQ(running->wait(20000), 0) << running->errorOutput().toStdString();
    EXPECT_EQ(waiting->wait(20000), 0) << waiting->errorOutput().toStdString();
    EXPECT_TRUE(waiting->errorOutput().contains("A: read by another collect meanwhile"))
        << waiting->errorOutput().toStdString();
    // A single request and a single attempt show that the waiting collect looked at the history
    // again before reading, and that neither latecomer recorded a try.
    EXPECT_EQ(device.requests().size(), 1u);
    EXPECT_EQ(counts(QStringLiteral("A")).attempts, 1);
}

// The slow line makes sure that the signal arrives in the middle of a reply. Ending within a
// second then means that the read was broken off, not finished.
TEST_F(Collect, EndsWithinASecondOfSigtermAndRecordsTheTryAsAborted) {
    sim::Options slow = busOf();
    slow.baud = 9600; // a daily block would take half a minute
    sim::Device device(slow);
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    // Two retries are allowed here on purpose: without them, a single recorded attempt would not
    // show that a cancel stops the retrying.
    writeFleet(section(QStringLiteral("A"), QString::fromStdString(device.slavePath()), 1, 2));
    const auto running = collectUnderWay(device);
    // Taken before the signal is sent, so the measured second covers the tool's whole shutdown.
    const auto signalled = std::chrono::steady_clock::now();
    running->signal(SIGTERM);
    EXPECT_EQ(running->wait(5000), 3) << running->errorOutput().toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
    EXPECT_TRUE(running->errorOutput().contains("A: aborted at try 1: aborted"))
        << running->errorOutput().toStdString();
    const Counts kept = counts(QStringLiteral("A"));
    EXPECT_EQ(kept.reads, 0);
    EXPECT_EQ(kept.attempts, 1) << "no retry after a cancel";
}

// Stands outside the fixture because it needs neither a device nor ser2net. The unknown key is on
// the fourth line, counting the section header as the first.
TEST(CollectFleetFile, AWrongFileNamesItsLineAndKeyAndReadsNothing) {
    QTemporaryDir dir;
    const QString fleet = dir.filePath(QStringLiteral("fleet.ini"));
    QFile file(fleet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[A]\nport = COM1\nevery = 1d\ntimeout = 5\n");
    // The QFile object outlives the run below, so the text must be flushed by an explicit close
    // before the tool reads the file.
    file.close();
    const ToolRun run = runTool({QStringLiteral("collect"), QStringLiteral("--fleet"), fleet,
                                 QStringLiteral("--db"), dir.filePath(QStringLiteral("h.sqlite"))});
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_TRUE(
        run.err.contains((fleet + QStringLiteral(":line 4: timeout: unknown key")).toUtf8()))
        << run.err.toStdString();
}

} // namespace
