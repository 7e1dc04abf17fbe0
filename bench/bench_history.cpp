// The history of reads: importing one full read (24 696 records) into SQLite and PostgreSQL,
// importing it again (every record already kept), querying one device's year, and the size of
// a year of monthly reads of one device; a month's read into a device that kept 1 and 10
// years; the list of devices of a fleet of 1, 10 and 100 device-years (1 000 with
// --fleet-scale), beside the query that reads every event as its peer, and one device-year's
// query in each fleet; opening the history on the server with a stoppable connect beside Qt's
// connect alone; history and export output under C.UTF-8's formats beside ru_RU's, and
// csv beside tsv; and the peak memory of zidave-cli importing the largest
// archive (790 000 records) into each engine, SQLite's the peer of PostgreSQL's. PostgreSQL
// runs on the tests' private server and is left out, with the reason, where none can run.
#include "LargeArchive.h"
#include "ToolPeak.h"

#include "cli/ArchiveTables.h"
#include "cli/ChunkedOutput.h"
#include "cli/TextTable.h"
#include "data/ArchiveFile.h"
#include "data/DateTime.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/ReadWriter.h"
#include "tests/history/PostgresServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

using history::HistoryDatabase;

enum class Engine { Sqlite, Postgres };

constexpr int eventsPerList = 2048;
constexpr int newEventsPerMonth = 1024; // per list: a full ring holds two months
constexpr int monthsPerYear = 12;
// The name of monthlyRead's device.
const QString monthlyDevice = QStringLiteral("ПС 110 кВ Северная");

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A fresh, empty database; false (and the benchmark skipped) when the engine cannot run.
bool freshLocation(Engine engine, history::Location& location, benchmark::State& state) {
    static int counter = 0;
    if (engine == Engine::Sqlite) {
        location = {};
        location.file = scratch().filePath(QStringLiteral("history-%1.sqlite").arg(counter++));
        return true;
    }
    QString whyNot;
    testhistory::PostgresServer* server = testhistory::PostgresServer::instance(whyNot);
    if (!server) {
        state.SkipWithError(("no PostgreSQL server: " + whyNot).toStdString().c_str());
        return false;
    }
    if (!server->createDatabase(location, whyNot)) {
        state.SkipWithError(whyNot.toStdString().c_str());
        return false;
    }
    return true;
}

// Month k of a device whose twelve event lists each gain 1024 events a month (one every 42
// minutes) and keep the last 2048; the daily lists hold the thirty days before the read.
history::ReadRecord monthlyRead(int month) {
    const QDateTime start(QDate(2025, 12, 1), QTime(0, 0));
    const QDateTime readAt = start.addDays(30 * qint64(month + 1));
    history::ReadRecord read;
    read.device = monthlyDevice;
    read.address = 1;
    read.readAt = toTDateTime(readAt);
    read.source = QStringLiteral("/dev/ttyUSB0");
    read.host = QStringLiteral("bench");
    const qint64 secondsApart = 30LL * 86400 / newEventsPerMonth;
    for (int list = 0; list < EventListCount; ++list) {
        auto& events = read.archive.Events[static_cast<std::size_t>(list)];
        const int last = newEventsPerMonth * (month + 1);
        for (int i = last - 1; i > last - 1 - eventsPerList; --i) {
            const QDateTime when = start.addSecs((i - newEventsPerMonth) * secondsApart + list);
            events.push_back(
                {encodeDateTime(QDate(2000, when.date().month(), when.date().day()), when.time()),
                 static_cast<uint8_t>(i % 2 ? 3 : 12), static_cast<uint16_t>(180 + i % 60)});
        }
    }
    for (int channel = 0; channel < DailyListCount; ++channel)
        for (int day = 0; day < 30; ++day)
            read.archive.Daily[static_cast<std::size_t>(channel)].push_back(
                {encodeDate(readAt.date().addDays(-day)), 0.25, 190, 0.75, 235});
    return read;
}

std::size_t recordsOf(const history::ReadRecord& read) {
    std::size_t count = 0;
    for (const auto& list : read.archive.Events)
        count += list.size();
    for (const auto& list : read.archive.Daily)
        count += list.size();
    return count;
}

bool openOrSkip(HistoryDatabase& database, const history::Location& location,
                benchmark::State& state) {
    const history::Status status = database.open(location, HistoryDatabase::Mode::Write);
    if (!status.ok())
        state.SkipWithError(status.message.toStdString().c_str());
    return status.ok();
}

void ImportFullRead(benchmark::State& state, Engine engine) {
    const history::ReadRecord read = monthlyRead(1);
    for (auto _ : state) {
        state.PauseTiming();
        history::Location location;
        HistoryDatabase database;
        if (!freshLocation(engine, location, state) || !openOrSkip(database, location, state))
            return;
        state.ResumeTiming();
        if (!history::writeRead(database, read).ok()) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    state.counters["records"] = static_cast<double>(recordsOf(read));
}

void ReimportFullRead(benchmark::State& state, Engine engine) {
    const history::ReadRecord read = monthlyRead(1);
    history::Location location;
    HistoryDatabase database;
    if (!freshLocation(engine, location, state) || !openOrSkip(database, location, state))
        return;
    if (!history::writeRead(database, read).ok()) {
        state.SkipWithError("the write failed");
        return;
    }
    for (auto _ : state)
        if (!history::writeRead(database, read).ok()) {
            state.SkipWithError("the write failed");
            return;
        }
}

qint64 databaseBytes(HistoryDatabase& database) {
    QSqlQuery query(database.connection());
    if (database.isPostgres())
        return query.exec(QStringLiteral("SELECT pg_database_size(current_database())")) &&
                       query.next()
                   ? query.value(0).toLongLong()
                   : -1;
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return QFileInfo(database.location().file).size();
}

std::size_t eventsOf(const history::DeviceHistory& kept) {
    std::size_t events = 0;
    for (const auto& list : kept.archive.Events)
        events += list.size();
    return events;
}

// Opening the history on the server as a stoppable program does (the window's workers, the tool
// with its signal flag): the step-by-step connect first, then Qt's; beside the peer, the same
// open with Qt's connect alone.
void OpenOnServer(benchmark::State& state, bool stoppable) {
    history::Location location;
    HistoryDatabase created;
    if (!freshLocation(Engine::Postgres, location, state) || !openOrSkip(created, location, state))
        return;
    created.close();
    const std::atomic<bool> stop{false};
    for (auto _ : state) {
        HistoryDatabase database;
        if (stoppable)
            database.stopWhen(&stop);
        const history::Status status = database.open(location, HistoryDatabase::Mode::Read);
        if (!status.ok()) {
            state.SkipWithError(status.message.toStdString().c_str());
            return;
        }
    }
}

void QueryDeviceYear(benchmark::State& state, Engine engine) {
    history::Location location;
    HistoryDatabase database;
    if (!freshLocation(engine, location, state) || !openOrSkip(database, location, state))
        return;
    const qint64 empty = databaseBytes(database);
    for (int month = 0; month < monthsPerYear; ++month)
        if (!history::writeRead(database, monthlyRead(month)).ok()) {
            state.SkipWithError("the write failed");
            return;
        }
    if (database.isPostgres()) {
        QSqlQuery query(database.connection());
        query.exec(QStringLiteral("VACUUM ANALYZE"));
    }
    const qint64 year = databaseBytes(database);
    history::Range range;
    range.from = QDate(2026, 1, 1);
    range.to = QDate(2026, 12, 31);
    std::size_t events = 0;
    for (auto _ : state) {
        history::DeviceHistory kept;
        if (!history::loadDevice(database, QStringLiteral("ПС 110 кВ Северная"), range, kept)
                 .ok()) {
            state.SkipWithError("the query failed");
            return;
        }
        events = eventsOf(kept);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["MB_per_year"] = static_cast<double>(year - empty) / 1e6;
}

// A device-year as bulk rows: twelve monthly reads and 2000 events a list over the year.
constexpr int eventsPerDeviceYear = EventListCount * 2000;

// devices × years device-years, ending where monthlyRead begins; the first device has
// monthlyRead's name.
bool fillFleet(HistoryDatabase& database, int devices, int years = 1) {
    const bool postgres = database.isPostgres();
    // The numbers 0..last: a series on the server, a recursive table in SQLite.
    const auto series = [postgres](int last) {
        return postgres ? QString()
                        : QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                         "FROM n WHERE i < %1) ")
                              .arg(last);
    };
    const auto rows = [postgres](int last) {
        return postgres ? QStringLiteral("generate_series(0, %1) AS n (i)").arg(last)
                        : QStringLiteral("n");
    };
    const TDateTime yearStart = encodeDate(QDate(2025 - years + 1, 1, 1));
    const TDateTime rawStart = encodeDate(QDate(2000, 1, 1));
    QStringList settings;
    for (const char* name : {"low_setpoint", "high_setpoint", "coefficient", "zero_level"})
        for (int channel = 1; channel <= ChannelCount; ++channel)
            settings << QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(channel);
    if (!database.beginWrite().ok())
        return false;
    QSqlQuery query(database.connection());
    for (int d = 1; d <= devices; ++d) {
        const int last = eventsPerDeviceYear * years - 1;
        const bool ok =
            query.prepare(
                QStringLiteral("INSERT INTO devices (id, name, address) VALUES (?, ?, 1)")) &&
            (query.addBindValue(d),
             query.addBindValue(d == 1 ? monthlyDevice : QStringLiteral("device %1").arg(d)),
             query.exec()) &&
            query.exec(QStringLiteral("%1INSERT INTO reads (device_id, read_at, source, host, "
                                      "settings_read, device_address, archive_period, %2) SELECT "
                                      "%3, %4 + i * 30, 'bench', 'bench', 1, 1, 1, %5 FROM %6")
                           .arg(series(12 * years - 1), settings.join(u','), QString::number(d),
                                QString::number(yearStart + 30, 'g', 17),
                                QStringList(settings.size(), QStringLiteral("1")).join(u','),
                                rows(12 * years - 1))) &&
            query.exec(QStringLiteral("%1INSERT INTO events (device_id, list_index, raw_time, "
                                      "event, raw_value, real_time, first_read_id, last_read_id) "
                                      "SELECT %2, i %% 12, %3 + (i / 12) * 0.1825, 3, 200, %4 + "
                                      "(i / 12) * 0.1825, 1, 1 FROM %5")
                           .replace(QStringLiteral("%%"), QStringLiteral("%"))
                           .arg(series(last), QString::number(d),
                                QString::number(rawStart, 'g', 17),
                                QString::number(yearStart, 'g', 17), rows(last)));
        if (!ok) {
            database.rollback();
            return false;
        }
    }
    if (!database.commit().ok())
        return false;
    if (postgres)
        query.exec(QStringLiteral("VACUUM ANALYZE"));
    return true;
}

// Each fleet once per engine, devices (range 0) and years (range 1), kept for the list, its
// peer and the year's query.
// Closed by main while Qt and the server are still there.
std::map<std::tuple<Engine, int, int>, std::unique_ptr<HistoryDatabase>>& madeFleets() {
    static std::map<std::tuple<Engine, int, int>, std::unique_ptr<HistoryDatabase>> made;
    return made;
}

HistoryDatabase* fleet(Engine engine, int devices, int years, benchmark::State& state) {
    auto& slot = madeFleets()[{engine, devices, years}];
    if (slot)
        return slot.get();
    history::Location location;
    auto database = std::make_unique<HistoryDatabase>();
    if (!freshLocation(engine, location, state) || !openOrSkip(*database, location, state))
        return nullptr;
    if (!fillFleet(*database, devices, years)) {
        state.SkipWithError("the fleet could not be made");
        return nullptr;
    }
    slot = std::move(database);
    return slot.get();
}

HistoryDatabase* fleet(Engine engine, benchmark::State& state) {
    return fleet(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state);
}

void ListDevices(benchmark::State& state, Engine engine) {
    HistoryDatabase* database = fleet(engine, state);
    if (!database)
        return;
    for (auto _ : state) {
        std::vector<history::DeviceSummary> devices;
        if (!history::listDevices(*database, devices).ok()) {
            state.SkipWithError("the list failed");
            return;
        }
        benchmark::DoNotOptimize(devices);
    }
    state.counters["device_years"] = static_cast<double>(state.range(0) * state.range(1));
}

// The peer: the same list from one MIN and one MAX over all of a device's events.
void ListDevicesByScan(benchmark::State& state, Engine engine) {
    HistoryDatabase* database = fleet(engine, state);
    if (!database)
        return;
    for (auto _ : state) {
        QSqlQuery query(database->connection());
        query.setForwardOnly(true);
        if (!query.exec(
                QStringLiteral("SELECT d.name, d.address, "
                               "(SELECT COUNT(*) FROM reads r WHERE r.device_id = d.id), "
                               "(SELECT MIN(r.read_at) FROM reads r WHERE r.device_id = d.id), "
                               "(SELECT MAX(r.read_at) FROM reads r WHERE r.device_id = d.id), "
                               "(SELECT MIN(e.real_time) FROM events e WHERE e.device_id = d.id), "
                               "(SELECT MAX(e.real_time) FROM events e WHERE e.device_id = d.id) "
                               "FROM devices d ORDER BY d.name"))) {
            state.SkipWithError("the scan failed");
            return;
        }
        int rows = 0;
        while (query.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

// The last year of the fleet's first device; false, and the benchmark skipped, when the query
// fails.
bool lastYear(HistoryDatabase& database, history::DeviceHistory& kept, benchmark::State& state) {
    history::Range range;
    range.from = QDate(2025, 1, 1);
    range.to = QDate(2025, 12, 31);
    const bool ok = history::loadDevice(database, monthlyDevice, range, kept).ok();
    if (!ok)
        state.SkipWithError("the query failed");
    return ok;
}

// The last year of the first device of the fleet: its peer is the same query in the fleet of
// one device-year, which the cost must not leave as the fleet grows.
void QueryYearInFleet(benchmark::State& state, Engine engine) {
    HistoryDatabase* database = fleet(engine, state);
    if (!database)
        return;
    std::size_t events = 0;
    for (auto _ : state) {
        history::DeviceHistory kept;
        if (!lastYear(*database, kept, state))
            return;
        events = eventsOf(kept);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["events"] = static_cast<double>(events);
}

// A month's read into a device that has kept 1 or 10 years: the cost of a write must not grow
// with what the device has kept.
void ImportMonthInto(benchmark::State& state, Engine engine) {
    history::Location location;
    HistoryDatabase database;
    if (!freshLocation(engine, location, state) || !openOrSkip(database, location, state))
        return;
    if (!fillFleet(database, 1, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the device's years could not be made");
        return;
    }
    int month = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const history::ReadRecord read = monthlyRead(month++);
        state.ResumeTiming();
        if (!history::writeRead(database, read).ok()) {
            state.SkipWithError("the write failed");
            return;
        }
    }
}

// The date cells under the formats that cron and systemd give (C.UTF-8, Qt's C locale) and
// under ru_RU, each the peer of the other; csv of one list beside tsv of the same list.
enum class Formats { C, Russian };
enum class Table { Tsv, Csv };

QLocale localeOf(Formats formats) {
    return formats == Formats::C ? QLocale::c() : QLocale(QLocale::Russian, QLocale::Russia);
}

// Writes the lists as the tool does into a sink that only counts; the bytes written.
std::size_t writeTables(archivefile::Content& content, const std::vector<int>& lists,
                        const QLocale& locale, Table table) {
    std::size_t bytes = 0;
    cli::ChunkedOutput out([&bytes](QByteArrayView chunk) {
        bytes += static_cast<std::size_t>(chunk.size());
        return true;
    });
    const std::vector<cell::ListTable> tables = cli::archiveTables(content, lists, locale);
    const bool written =
        table == Table::Tsv ? cli::writeTsv(tables, out) : cli::writeCsv(tables.front(), u';', out);
    return written && out.flush() ? bytes : 0;
}

std::vector<int> everyList() {
    std::vector<int> lists(ListCount);
    for (int list = 0; list < ListCount; ++list)
        lists[static_cast<std::size_t>(list)] = list;
    return lists;
}

// history --device of one device-year: the query, the tables and their text.
void HistoryOutput(benchmark::State& state, Formats formats) {
    HistoryDatabase* database = fleet(Engine::Sqlite, 1, 1, state);
    if (!database)
        return;
    const QLocale locale = localeOf(formats);
    std::size_t bytes = 0;
    for (auto _ : state) {
        history::DeviceHistory kept;
        if (!lastYear(*database, kept, state))
            return;
        archivefile::Content content{kept.settings, std::move(kept.archive)};
        bytes = writeTables(content, everyList(), locale, Table::Tsv);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// export of a month's read (24 576 events and 120 days): the tables and their text.
void ExportOutput(benchmark::State& state, Formats formats, Table table) {
    const history::ReadRecord read = monthlyRead(11);
    const QLocale locale = localeOf(formats);
    // csv holds one list: tsv of the same list is its peer.
    const std::vector<int> lists = table == Table::Csv || state.range(0) == 1
                                       ? std::vector<int>{ListIndex(rkExcursions, 0)}
                                       : everyList();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        archivefile::Content content{read.settings, read.archive};
        state.ResumeTiming();
        bytes = writeTables(content, lists, locale, table);
    }
    if (bytes == 0)
        state.SkipWithError("the export failed");
    state.counters["bytes"] = static_cast<double>(bytes);
}

void ImportPeakMemory(benchmark::State& state, Engine engine) {
    const QString file = scratch().filePath(QStringLiteral("large.qv"));
    if (!QFileInfo::exists(file) && !bench::writeLargeArchive(file)) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        history::Location location;
        if (!freshLocation(engine, location, state))
            return;
        state.ResumeTiming();
        peak =
            bench::toolPeakKiB(QStringLiteral(ZIDAVE_CLI_PATH),
                               {QStringLiteral("import"), file, QStringLiteral("--device"),
                                QStringLiteral("ПС"), QStringLiteral("--db"), location.display()});
        if (peak < 0) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    state.counters["peak_MiB"] = double(peak) / 1024;
}

} // namespace

BENCHMARK_CAPTURE(ImportFullRead, Sqlite, Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ImportFullRead, Postgres, Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ReimportFullRead, Sqlite, Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ReimportFullRead, Postgres, Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(OpenOnServer, Stoppable, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
BENCHMARK_CAPTURE(OpenOnServer, QtConnectAlone, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
BENCHMARK_CAPTURE(QueryDeviceYear, Sqlite, Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(QueryDeviceYear, Postgres, Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

BENCHMARK_CAPTURE(ImportMonthInto, Sqlite, Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(6)
    ->Repetitions(3);
BENCHMARK_CAPTURE(ImportMonthInto, Postgres, Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(6)
    ->Repetitions(3);
BENCHMARK_CAPTURE(HistoryOutput, C, Formats::C)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(HistoryOutput, ru_RU, Formats::Russian)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
// Argument 0: every list; 1: the excursions of channel 1 alone.
BENCHMARK_CAPTURE(ExportOutput, C_tsv, Formats::C, Table::Tsv)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportOutput, ru_RU_tsv, Formats::Russian, Table::Tsv)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportOutput, C_csv, Formats::C, Table::Csv)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ExportOutput, ru_RU_csv, Formats::Russian, Table::Csv)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(ImportPeakMemory, Sqlite, Engine::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ImportPeakMemory, Postgres, Engine::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The fleet's benchmarks at 1, 10 and 100 devices of one year, and with fleetScale also 100
// devices of ten years (24 million events an engine, some minutes to make).
void registerFleet(bool fleetScale) {
    using Case = void (*)(benchmark::State&, Engine);
    const std::pair<const char*, Case> cases[] = {{"ListDevices", ListDevices},
                                                  {"ListDevicesByScan", ListDevicesByScan},
                                                  {"QueryYearInFleet", QueryYearInFleet}};
    for (const auto& [engine, engineName] :
         {std::pair{Engine::Sqlite, "Sqlite"}, std::pair{Engine::Postgres, "Postgres"}})
        for (const auto& [name, run] : cases) {
            auto* bench = benchmark::RegisterBenchmark(
                (std::string(name) + "/" + engineName).c_str(),
                [run = run, engine = engine](benchmark::State& state) { run(state, engine); });
            bench->Unit(benchmark::kMillisecond)
                ->ArgNames({"devices", "years"})
                ->Args({1, 1})
                ->Args({10, 1})
                ->Args({100, 1})
                ->Repetitions(5);
            if (fleetScale)
                bench->Args({100, 10});
        }
}

// Qt's event loop for the drivers, and the server stopped before Qt goes. --fleet-scale adds
// the fleet of a thousand device-years.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* const fleetScaleFlag = "--fleet-scale";
    bool fleetScale = false;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], fleetScaleFlag) == 0) {
            fleetScale = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    registerFleet(fleetScale);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    madeFleets().clear();
    testhistory::PostgresServer::shutdown();
    return 0;
}
