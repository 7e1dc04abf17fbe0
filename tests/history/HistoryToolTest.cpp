// zidave-cli read, import and history against both engines, run as processes the way scripts
// and cron run them.
#include "ArchiveFixture.h"
#include "HeldHistory.h"
#include "HistoryBackend.h"

#include "data/ArchiveFile.h"
#include "data/DateTime.h"
#include "data/EventYear.h"
#include "history/HistorySchema.h"
#include "sim/SimDevice.h"
#include "tests/support/ChildProcess.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <csignal>
#include <map>
#include <memory>

#include <sys/syscall.h>

namespace {

using testhistory::Engine;
using testsupport::ChildProcess;

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QProcessEnvironment toolEnvironment(const QString& locale = QStringLiteral("C.UTF-8")) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.remove(QStringLiteral("ZIDAVE_HISTORY_DB"));
    return environment;
}

ToolRun runTool(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8")) {
    ChildProcess child(QStringLiteral(ZIDAVE_CLI_PATH), arguments, toolEnvironment(locale));
    ToolRun run;
    run.exitCode = child.wait(60000).value_or(-1);
    run.out = child.output();
    run.err = child.errorOutput();
    return run;
}

TDateTime at(const char* text) {
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

void writeArchive(const QString& path, const TArchive& archive,
                  const TSettingsBlock& settings = {}) {
    ASSERT_TRUE(testhistory::writeArchiveFile(path, archive, settings));
}

class HistoryTool : public testhistory::HistoryBackend {
protected:
    QString file(const QString& name) const { return Dir.filePath(name); }

    // read.qv with one event, and the import that keeps it under ПС.
    QStringList importOfOneEvent() {
        TArchive archive;
        archive.Events[0] = {{at("2000-02-10T10:00:00"), 3, 200}};
        writeArchive(file(QStringLiteral("read.qv")), archive);
        return {QStringLiteral("import"),   file(QStringLiteral("read.qv")),
                QStringLiteral("--device"), QStringLiteral("ПС"),
                QStringLiteral("--db"),     dbArgument()};
    }
};

TEST_P(HistoryTool, EightImportersAtOnceLoseAndDoubleNothing) {
    // Eight monthly reads, each holding the 400 events before it, 100 new a month, in list 0
    // and once more for all channels of the excursions; and the days of its month.
    constexpr int importers = 8;
    const QDate firstEvent(2025, 11, 1);
    std::map<TDateTime, TDateTime> firstSeen; // raw -> moment of the earliest read with it
    std::vector<QDateTime> readAt;
    for (int k = 0; k < importers; ++k) {
        readAt.push_back(QDateTime(firstEvent.addDays(30 * k + 40), QTime(9, 0)));
        TArchive archive;
        for (int i = 100 * k; i < 100 * k + 400; ++i) {
            const QDateTime when = QDateTime(firstEvent, QTime(0, 0)).addSecs(qint64(i) * 3 * 3600);
            const TDateTime raw =
                encodeDateTime(QDate(2000, when.date().month(), when.date().day()), when.time());
            archive.Events[0].push_back({raw, 3, static_cast<uint16_t>(i)});
            for (int c = 4; c < 8; ++c)
                archive.Events[static_cast<std::size_t>(c)].push_back({raw, 12, 7});
            firstSeen.emplace(raw, toTDateTime(readAt.back()));
        }
        for (int d = 0; d < 30; ++d)
            archive.Daily[1].push_back({encodeDate(readAt.back().date().addDays(-d)), 0.25,
                                        static_cast<uint16_t>(k), 0.5, 300});
        writeArchive(file(QStringLiteral("read-%1.qv").arg(k)), archive);
    }
    // The schema exists before they start, as after the first read of a real site.
    ASSERT_EQ(runTool({QStringLiteral("import"), file(QStringLiteral("read-0.qv")),
                       QStringLiteral("--device"), QStringLiteral("ПС"), QStringLiteral("--db"),
                       dbArgument(), QStringLiteral("--read-at"), readAt[0].toString(Qt::ISODate)})
                  .exitCode,
              0);
    std::vector<std::unique_ptr<ChildProcess>> children;
    children.reserve(importers);
    for (int k = 0; k < importers; ++k)
        children.push_back(std::make_unique<ChildProcess>(
            QStringLiteral(ZIDAVE_CLI_PATH),
            QStringList{QStringLiteral("import"), file(QStringLiteral("read-%1.qv").arg(k)),
                        QStringLiteral("--device"), QStringLiteral("ПС"), QStringLiteral("--db"),
                        dbArgument(), QStringLiteral("--read-at"),
                        readAt[static_cast<std::size_t>(k)].toString(Qt::ISODate)},
            toolEnvironment()));
    for (auto& child : children) {
        EXPECT_EQ(child->wait(60000), 0) << child->errorOutput().toStdString();
    }
    const qint64 distinctEvents = 100 * (importers - 1) + 400;
    EXPECT_EQ(rows(QStringLiteral("devices")), 1);
    EXPECT_EQ(rows(QStringLiteral("reads")), importers);
    EXPECT_EQ(rows(QStringLiteral("events")), distinctEvents * 5);
    EXPECT_EQ(rows(QStringLiteral("daily")), 30 * (importers - 1) + 30);
    // Every event dated by the earliest read that holds it, whichever import came first.
    history::HistoryDatabase database;
    open(database, history::HistoryDatabase::Mode::Read);
    QSqlQuery query(database.connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT raw_time, real_time FROM events")));
    int checked = 0;
    while (query.next()) {
        const TDateTime raw = query.value(0).toDouble();
        ASSERT_TRUE(firstSeen.contains(raw));
        EXPECT_EQ(query.value(1).toDouble(), EventYear::atRead(firstSeen[raw]).place(raw));
        ++checked;
    }
    EXPECT_EQ(checked, distinctEvents * 5);
}

TEST_P(HistoryTool, ADamagedFileAddsNothingAndTheOthersGoOn) {
    TArchive archive;
    archive.Events[0] = {{at("2000-02-10T10:00:00"), 3, 200}, {at("2000-02-11T10:00:00"), 3, 201}};
    writeArchive(file(QStringLiteral("good.qv")), archive);
    writeArchive(file(QStringLiteral("whole.qv")), archive);
    QFile whole(file(QStringLiteral("whole.qv")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile damaged(file(QStringLiteral("damaged.qv")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(whole.readAll().chopped(10));
    damaged.close();
    const ToolRun run = runTool({QStringLiteral("import"), file(QStringLiteral("damaged.qv")),
                                 file(QStringLiteral("good.qv")), QStringLiteral("--device"),
                                 QStringLiteral("ПС"), QStringLiteral("--db"), dbArgument()});
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_TRUE(run.err.contains("damaged.qv: damaged: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("good.qv: kept in ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(": 2 new of 2 events, 0 days\n")) << run.err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("reads")), 1);
    EXPECT_EQ(rows(QStringLiteral("events")), 2);
}

TEST_P(HistoryTool, AFailedReadKeepsNothing) {
    sim::Options options;
    options.fault = sim::Fault::Silent;
    sim::Device device(options);
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--port"),
                 QString::fromStdString(device.slavePath()), QStringLiteral("--wait-ms"),
                 QStringLiteral("100"), QStringLiteral("--device"), QStringLiteral("ПС"),
                 QStringLiteral("--db"), dbArgument()});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    // Not even the tables: nothing was opened.
    EXPECT_EQ(rows(QStringLiteral("devices")), -1);
}

TEST_P(HistoryTool, AWholeReadIsKeptWithItsSettings) {
    sim::Options options;
    options.address = 5;
    sim::Device device(options);
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--port"),
                 QString::fromStdString(device.slavePath()), QStringLiteral("--address=5"),
                 QStringLiteral("--wait-ms=300"), QStringLiteral("--device"), QStringLiteral("ПС"),
                 QStringLiteral("--db"), dbArgument()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("kept in")) << run.err.toStdString();
    const ToolRun devices = runTool({QStringLiteral("history"), QStringLiteral("--devices"),
                                     QStringLiteral("--db"), dbArgument()});
    ASSERT_EQ(devices.exitCode, 0) << devices.err.toStdString();
    const QList<QByteArray> lines = devices.out.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("device\taddress\treads\t")) << devices.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith("ПС\t5\t1\t")) << devices.out.toStdString();
    EXPECT_TRUE(devices.err.contains("the known devices of the history "))
        << devices.err.toStdString();
    history::HistoryDatabase database;
    open(database, history::HistoryDatabase::Mode::Read);
    QSqlQuery query(database.connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT settings_read, coefficient_1, zero_level_1, "
                                          "source FROM reads")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    const sim::Settings expected = sim::scenarioData(sim::Scenario::Demo).settings;
    EXPECT_EQ(static_cast<float>(query.value(1).toDouble()), expected.coefficient[0]);
    EXPECT_EQ(query.value(2).toInt(), expected.zeroLevel[0]);
    EXPECT_EQ(query.value(3).toString().toStdString(), device.slavePath());
}

TEST_P(HistoryTool, AReadOfOneArchiveIsKeptWithoutItsDefaultSettings) {
    sim::Device device(sim::Options{});
    std::string error;
    ASSERT_TRUE(device.start(error)) << error;
    const ToolRun run =
        runTool({QStringLiteral("read"), QStringLiteral("--port"),
                 QString::fromStdString(device.slavePath()), QStringLiteral("--kind=dips"),
                 QStringLiteral("--wait-ms=300"), QStringLiteral("--device"), QStringLiteral("ПС"),
                 QStringLiteral("--db=") + dbArgument()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    history::HistoryDatabase database;
    open(database, history::HistoryDatabase::Mode::Read);
    QSqlQuery query(database.connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT settings_read FROM reads")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

// A history last written before the collector's log came, read by a user's `history`: it
// answers as it is and leaves the schema at its version.
TEST_P(HistoryTool, AnOlderSchemaIsReadAsItIs) {
    TArchive archive;
    archive.Events[4] = {{at("2000-12-31T23:59:59"), 3, 2000}};
    writeArchive(file(QStringLiteral("read.qv")), archive);
    ASSERT_EQ(runTool({QStringLiteral("import"), file(QStringLiteral("read.qv")),
                       QStringLiteral("--device"), QStringLiteral("ПС"), QStringLiteral("--db"),
                       dbArgument(), QStringLiteral("--read-at"), QStringLiteral("2026-01-02")})
                  .exitCode,
              0);
    const auto plain = [this](const QString& sql) { return testhistory::plainValue(Where, sql); };
    plain(QStringLiteral("DROP TABLE attempts"));
    plain(QStringLiteral("UPDATE schema_version SET version = 1"));
    ASSERT_EQ(plain(QStringLiteral("SELECT version FROM schema_version")), QStringLiteral("1"));
    const ToolRun devices = runTool({QStringLiteral("history"), QStringLiteral("--devices"),
                                     QStringLiteral("--db"), dbArgument()});
    EXPECT_EQ(devices.exitCode, 0) << devices.err.toStdString();
    EXPECT_TRUE(devices.out.contains("\nПС\t")) << devices.out.toStdString();
    const ToolRun events = runTool({QStringLiteral("history"), QStringLiteral("--device"),
                                    QStringLiteral("ПС"), QStringLiteral("--list"),
                                    QStringLiteral("4"), QStringLiteral("--db"), dbArgument()});
    EXPECT_EQ(events.exitCode, 0) << events.err.toStdString();
    EXPECT_EQ(events.out.count('\n'), 3) << events.out.toStdString();
    EXPECT_EQ(plain(QStringLiteral("SELECT version FROM schema_version")), QStringLiteral("1"));
}

TEST_P(HistoryTool, TheQueryPrintsTheGridTextsWithRealYears) {
    TArchive archive;
    archive.Events[4] = {{at("2000-12-31T23:59:59"), 3, 2000},
                         {at("2000-01-01T00:00:00"), 5, 7},
                         {at("2000-01-02T08:00:01"), 12, 15}};
    archive.Daily[0] = {{at("2025-12-30T00:00:00"), 0.25, 1000, 0.5, 1200}};
    TSettingsBlock settings;
    settings.Coefficient[0] = 1.1f;
    writeArchive(file(QStringLiteral("read.qv")), archive, settings);
    ASSERT_EQ(
        runTool({QStringLiteral("import"), file(QStringLiteral("read.qv")),
                 QStringLiteral("--device"), QStringLiteral("ПС"), QStringLiteral("--db"),
                 dbArgument(), QStringLiteral("--read-at"), QStringLiteral("2026-01-02T08:00:00")})
            .exitCode,
        0);
    const ToolRun events = runTool({QStringLiteral("history"), QStringLiteral("--device"),
                                    QStringLiteral("ПС"), QStringLiteral("--list"),
                                    QStringLiteral("4"), QStringLiteral("--db"), dbArgument()},
                                   QStringLiteral("ru_RU.UTF-8"));
    ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
    EXPECT_EQ(events.out.toStdString(), "Выходы за допуск / Канал 1 - ~220 В\n"
                                        "Дата и время\tТип события\tНапряжение\n"
                                        "01.01.2026\tВключение питания\tВключение питания\n"
                                        "31.12.2025 23:59:59\tВыход за допуск\t2\u00a0200,0\n"
                                        "02.01.2025 08:00:01\tВход в допуск\t16,5\n");
    const ToolRun daily = runTool(
        {QStringLiteral("history"), QStringLiteral("--device"), QStringLiteral("ПС"),
         QStringLiteral("--list"), QStringLiteral("12"), QStringLiteral("--from"),
         QStringLiteral("2025-12-30"), QStringLiteral("--to"), QStringLiteral("2025-12-30"),
         QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--db"), dbArgument()},
        QStringLiteral("ru_RU.UTF-8"));
    ASSERT_EQ(daily.exitCode, 0) << daily.err.toStdString();
    EXPECT_EQ(daily.out.toStdString(),
              "\xEF\xBB\xBF"
              "Дата;Время минимума;Минимум;Время максимума;Максимум\r\n"
              "30.12.2025;06:00:00;1\u00a0100,0;12:00:00;1\u00a0320,0\r\n");
}

TEST_P(HistoryTool, ANewerSchemaIsRefusedWithItsReason) {
    const QStringList import = importOfOneEvent();
    ASSERT_EQ(runTool(import).exitCode, 0);
    {
        history::HistoryDatabase database;
        open(database);
        QSqlQuery query(database.connection());
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = %1")
                                   .arg(history::SchemaVersion + 1)));
    }
    const ToolRun again = runTool(import);
    EXPECT_EQ(again.exitCode, 74);
    EXPECT_TRUE(again.err.contains("newer")) << again.err.toStdString();
    history::HistoryDatabase database;
    ASSERT_EQ(database.open(Where, history::HistoryDatabase::Mode::Read).code,
              history::Status::NewerSchema);
    const ToolRun query = runTool({QStringLiteral("history"), QStringLiteral("--devices"),
                                   QStringLiteral("--db"), dbArgument()});
    EXPECT_EQ(query.exitCode, 74);
    // Filled in one pass: a socket folder's "%2F" in the URL is not taken for a placeholder.
    EXPECT_TRUE(query.err.contains((dbArgument() + QStringLiteral(": the history has schema "
                                                                  "version %1, newer than this "
                                                                  "program's %2")
                                                       .arg(history::SchemaVersion + 1)
                                                       .arg(history::SchemaVersion))
                                       .toUtf8()))
        << query.err.toStdString();
}

TEST_P(HistoryTool, AnArchiveWithTimesThatAreNoNumbersIsDamagedAndKeepsNothing) {
    for (const double time : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        TArchive archive;
        archive.Events[0] = {{at("2000-02-10T10:00:00"), 3, 200}};
        archive.Events[5] = {{time, 3, 201}};
        writeArchive(file(QStringLiteral("read.qv")), archive);
        const ToolRun run = runTool({QStringLiteral("import"), file(QStringLiteral("read.qv")),
                                     QStringLiteral("--device"), QStringLiteral("ПС"),
                                     QStringLiteral("--db"), dbArgument()});
        EXPECT_EQ(run.exitCode, 66) << time;
        EXPECT_TRUE(run.err.contains("not kept in the history: the archive is damaged: list 5 "
                                     "holds a time that is not a number"))
            << run.err.toStdString();
        EXPECT_LE(rows(QStringLiteral("events")), 0);
        EXPECT_LE(rows(QStringLiteral("reads")), 0);
    }
}

// Holds the history so that the tool waits inside its write: SQLite's write lock, or on a
// server every table the tool needs (so that even a reader waits).
class HistoryHeld {
public:
    explicit HistoryHeld(const history::Location& where) : Where(where) {
        const history::Status status = Database.open(where, history::HistoryDatabase::Mode::Write);
        Held = status.ok();
        QSqlQuery query(Database.connection());
        if (Database.isPostgres())
            Held = Held && query.exec(QStringLiteral("BEGIN")) &&
                   query.exec(QStringLiteral(
                       "LOCK TABLE devices, reads, events, daily IN ACCESS EXCLUSIVE MODE"));
        else
            Held = Held && query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    bool held() const { return Held; }
    // The first backend of the tool that waits for the lock; 0 on SQLite or when none waits yet.
    int waitingBackend() {
        if (!Database.isPostgres())
            return 0;
        QSqlQuery query(Database.connection());
        // Inside a transaction the statistics are read once unless cleared.
        query.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        if (!query.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name "
                                       "= 'zidave' AND wait_event_type = 'Lock'")) ||
            !query.next())
            return 0;
        return query.value(0).toInt();
    }
    // Until the tool waits for the lock: on a server its backend; on SQLite the tool itself,
    // holding the file and asleep between its tries for the lock (a fixed pause instead lost
    // the signal to a tool that a busy machine had not yet started). 0 when none waits in time.
    int waitForWaiter(pid_t tool) {
        for (int i = 0; i < 400; ++i) {
            if (const int pid = Database.isPostgres() ? waitingBackend() : sqliteWaiter(tool))
                return pid;
            QThread::msleep(25);
        }
        return 0;
    }
    void release() {
        QSqlQuery query(Database.connection());
        query.exec(QStringLiteral("ROLLBACK"));
    }

private:
    pid_t sqliteWaiter(pid_t tool) const {
        QFile syscall(QStringLiteral("/proc/%1/syscall").arg(tool));
        if (!syscall.open(QIODevice::ReadOnly))
            return 0;
        const long number = syscall.readLine().split(' ').value(0).toLong();
        if (number != SYS_clock_nanosleep && number != SYS_nanosleep)
            return 0;
        const QString file = QFileInfo(Where.file).canonicalFilePath();
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(tool));
        for (const QString& fd :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(descriptors.filePath(fd)).canonicalFilePath() == file)
                return tool;
        }
        return 0;
    }

    history::Location Where;
    history::HistoryDatabase Database;
    bool Held = false;
};

// The history with one read kept, as the waits below find it, and the import of a second one
// (without its --read-at); empty when the first import failed.
class HistoryWait : public HistoryTool {
protected:
    QStringList importOfOneRead() {
        const QStringList import = importOfOneEvent();
        const ToolRun first = runTool(
            import + QStringList{QStringLiteral("--read-at"), QStringLiteral("2026-01-01")});
        return first.exitCode == 0 ? import : QStringList();
    }
};

class HistorySignals : public HistoryWait {};

TEST_P(HistorySignals, AbortWithThreeAndKeepNothing) {
    const QStringList import = importOfOneRead();
    ASSERT_FALSE(import.isEmpty());
    std::unique_ptr<sim::Device> device;
    const struct {
        int signal;
        const char* command;
    } cases[] = {{SIGTERM, "import"},
                 {SIGHUP, "import"},
                 {SIGINT, "import"},
                 {SIGTERM, "read"},
                 {SIGINT, "history"}};
    for (const auto& c : cases) {
        const QString command = QString::fromLatin1(c.command);
        if (command == u"history" && GetParam() == Engine::Sqlite)
            continue; // a reader of SQLite never waits for a writer
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.signal));
        QStringList arguments =
            import + QStringList{QStringLiteral("--read-at"), QStringLiteral("2026-02-01")};
        if (command == u"read") {
            device = std::make_unique<sim::Device>(sim::Options{});
            std::string error;
            ASSERT_TRUE(device->start(error)) << error;
            arguments = {QStringLiteral("read"),
                         QStringLiteral("--port"),
                         QString::fromStdString(device->slavePath()),
                         QStringLiteral("--kind=dips"),
                         QStringLiteral("--wait-ms=300"),
                         QStringLiteral("--device"),
                         QStringLiteral("ПС"),
                         QStringLiteral("--db"),
                         dbArgument()};
        } else if (command == u"history") {
            arguments = {QStringLiteral("history"), QStringLiteral("--device"),
                         QStringLiteral("ПС"), QStringLiteral("--db"), dbArgument()};
        }
        HistoryHeld lock(Where);
        ASSERT_TRUE(lock.held());
        ChildProcess child(QStringLiteral(ZIDAVE_CLI_PATH), arguments, toolEnvironment());
        if (command == u"read") {
            ASSERT_TRUE(child.waitForError(": 100%", 20000)) << child.errorOutput().toStdString();
        }
        ASSERT_NE(lock.waitForWaiter(child.pid()), 0) << "the tool never waited for the lock";
        QElapsedTimer clock;
        clock.start();
        child.signal(c.signal);
        const std::optional<int> exitCode = child.wait(10000);
        EXPECT_EQ(exitCode, 3) << child.errorOutput().toStdString();
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(child.errorOutput().contains("interrupted by a signal"))
            << child.errorOutput().toStdString();
        lock.release();
        EXPECT_EQ(rows(QStringLiteral("reads")), 1) << "nothing of the interrupted write is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HistorySignals, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

class StalledServer : public HistoryWait {};

TEST_P(StalledServer, EndsTheImportWithinTheBoundAndKeepsNothing) {
    const QStringList import = importOfOneRead();
    ASSERT_FALSE(import.isEmpty());
    HistoryHeld lock(Where);
    ASSERT_TRUE(lock.held());
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("ZIDAVE_HISTORY_TIMEOUT"), QStringLiteral("3"));
    ChildProcess child(QStringLiteral(ZIDAVE_CLI_PATH),
                       import +
                           QStringList{QStringLiteral("--read-at"), QStringLiteral("2026-02-01")},
                       environment);
    // The tool's backend, stopped while it waits inside the tool's transaction; then the lock
    // goes, so only the stop holds the tool.
    const int backend = lock.waitForWaiter(child.pid());
    ASSERT_NE(backend, 0);
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    lock.release();
    QElapsedTimer clock;
    clock.start();
    const std::optional<int> exitCode = child.wait(30000);
    const qint64 elapsed = clock.elapsed();
    ::kill(backend, SIGCONT);
    EXPECT_EQ(exitCode, 74) << child.errorOutput().toStdString();
    EXPECT_LT(elapsed, 8000);
    EXPECT_TRUE(child.errorOutput().contains("the server did not answer within 3 s; nothing of "
                                             "this write is kept"))
        << child.errorOutput().toStdString();
    EXPECT_FALSE(child.errorOutput().contains("QSql")) << "no Qt internals";
    EXPECT_EQ(rows(QStringLiteral("reads")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StalledServer, testing::Values(Engine::Postgres),
                         testhistory::engineName);

INSTANTIATE_TEST_SUITE_P(Engines, HistoryTool, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

class ForeignServerDatabase : public HistoryTool {
protected:
    // The tables of the database's schema and the other program's rows, as it sees them.
    QString state() {
        return testhistory::plainValue(
            Where, QStringLiteral("SELECT (SELECT string_agg(tablename, ',' ORDER BY tablename) "
                                  "FROM pg_catalog.pg_tables WHERE schemaname = "
                                  "current_schema()) || '|' || (SELECT string_agg(text, ',' "
                                  "ORDER BY text) FROM notes)"));
    }
};

// A database on the server with another program's tables and none of the history's is
// neither read nor taken over: 74, and not a table added or a row changed.
TEST_P(ForeignServerDatabase, IsRefusedWith74AndLeftAsItWas) {
    {
        QSqlDatabase other = testhistory::plainConnection(Where, QStringLiteral("other"));
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO notes VALUES ('kept')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QString before = state();
    ASSERT_EQ(before, QStringLiteral("notes|kept"));
    const QStringList import = importOfOneEvent();
    const QStringList devices{QStringLiteral("history"), QStringLiteral("--devices"),
                              QStringLiteral("--db"), dbArgument()};
    for (const QStringList& arguments : {import, devices}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 74) << run.err.toStdString();
        EXPECT_TRUE(
            run.err.contains((dbArgument() + QStringLiteral(": not a history database: it holds 1 "
                                                            "tables of another program; left as it "
                                                            "is"))
                                 .toUtf8()))
            << run.err.toStdString();
    }
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, ForeignServerDatabase, testing::Values(Engine::Postgres),
                         testhistory::engineName);

TEST(HistoryToolUsage, AUrlWithAPasswordIsRefused) {
    const ToolRun run =
        runTool({QStringLiteral("history"), QStringLiteral("--devices"), QStringLiteral("--db"),
                 QStringLiteral("postgresql://zidave:secret@localhost/history")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.contains("PGPASSWORD")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("secret")) << "a password is never repeated";
}

TEST(HistoryToolUsage, DbAloneBeforeAnotherOptionIsTheDefaultHistory) {
    QTemporaryDir dir;
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    ChildProcess child(
        QStringLiteral(ZIDAVE_CLI_PATH),
        {QStringLiteral("history"), QStringLiteral("--db"), QStringLiteral("--devices")},
        environment);
    EXPECT_EQ(child.wait(60000), 74);
    EXPECT_TRUE(child.errorOutput().contains(
        (dir.path() + QStringLiteral("/ro-zidave/history.sqlite: no history here yet")).toUtf8()))
        << child.errorOutput().toStdString();
}

TEST(HistoryToolUsage, ANameIsNeededToKeepARead) {
    const ToolRun run = runTool({QStringLiteral("read"), QStringLiteral("--port"),
                                 QStringLiteral("/dev/null"), QStringLiteral("--db")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.contains("--db needs --device NAME")) << run.err.toStdString();
}

} // namespace
