// The history against SQLite and PostgreSQL: the same cases on both engines.
#include "HistoryBackend.h"

#include "data/DateTime.h"
#include "history/AttemptLog.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "history/ReadWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

namespace {

using history::HistoryDatabase;
using history::ReadRecord;
using history::Status;
using testhistory::Engine;

TDateTime at(const char* text) {
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

QString iso(TDateTime value) {
    return QDateTime(dateOf(value), timeOf(value)).toString(Qt::ISODate);
}

struct ListedEvent {
    int list;
    const char* raw; // as the archive holds it, year 2000
    uint8_t event;
    uint16_t value;
};

ReadRecord readOf(const char* readAt, std::initializer_list<ListedEvent> events,
                  std::initializer_list<std::pair<int, TExtArch>> days = {}) {
    ReadRecord read;
    read.device = QStringLiteral("Подстанция 7");
    read.address = 3;
    read.readAt = at(readAt);
    read.source = QStringLiteral("/dev/ttyUSB0");
    read.host = QStringLiteral("test-host");
    read.settings.Coefficient = {1.5f, 1.0f, 1.0f, 1.0f};
    for (const ListedEvent& e : events)
        read.archive.Events[static_cast<std::size_t>(e.list)].push_back(
            {at(e.raw), e.event, e.value});
    for (const auto& [channel, record] : days)
        read.archive.Daily[static_cast<std::size_t>(channel)].push_back(record);
    return read;
}

TExtArch day(const char* date, uint16_t min, uint16_t max) {
    return {at(date), 0.25, min, 0.75, max};
}

class History : public testhistory::HistoryBackend {
protected:
    void write(const ReadRecord& read, history::WriteSummary* summary = nullptr) {
        HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        const Status status = history::writeRead(database, read, summary);
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
    }

    history::DeviceHistory load(const history::Range& range = {}) {
        HistoryDatabase database;
        history::DeviceHistory result;
        open(database, HistoryDatabase::Mode::Read);
        const Status status =
            history::loadDevice(database, QStringLiteral("Подстанция 7"), range, result);
        EXPECT_TRUE(status.ok()) << status.message.toStdString();
        return result;
    }

    // The SHA-256 of the SQLite file; empty on a server.
    QByteArray fileBytes() const {
        if (Where.file.isEmpty())
            return {};
        QFile file(Where.file);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    // The first value of a query, seen through a plain connection rather than the history's.
    int plainValue(const QString& sql) {
        int value = -1;
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(
                GetParam() == Engine::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                QStringLiteral("plain"));
            plain.setDatabaseName(GetParam() == Engine::Sqlite ? Where.file : Where.database);
            plain.setHostName(Where.host);
            plain.setPort(Where.port == 0 ? -1 : Where.port);
            plain.setUserName(Where.user);
            QSqlQuery query(plain);
            if (plain.open() && query.exec(sql) && query.next())
                value = query.value(0).toInt();
            EXPECT_GE(value, 0) << sql.toStdString() << ": "
                                << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        return value;
    }

    // Each event of a list as "real time/event/value".
    std::vector<std::string> eventsOf(const history::DeviceHistory& h, int list) {
        std::vector<std::string> texts;
        for (const TIntArch& e : h.archive.Events[static_cast<std::size_t>(list)])
            texts.push_back(QStringLiteral("%1/%2/%3")
                                .arg(iso(e.DateTime))
                                .arg(e.Event)
                                .arg(e.Value)
                                .toStdString());
        return texts;
    }
};

TEST_P(History, AReadImportedTwiceIsKeptOnce) {
    const ReadRecord read = readOf("2026-03-01T09:00:00",
                                   {{0, "2000-02-10T10:00:00", 3, 200},
                                    {0, "2000-02-11T10:00:00", 12, 220},
                                    {5, "2000-02-12T10:00:00", 5, 0}},
                                   {{1, day("2026-02-28T00:00:00", 180, 240)}});
    history::WriteSummary first, second;
    write(read, &first);
    write(read, &second);
    EXPECT_EQ(first.newEvents, 3);
    EXPECT_FALSE(first.readWasKnown);
    EXPECT_EQ(second.newEvents, 0);
    EXPECT_TRUE(second.readWasKnown);
    EXPECT_EQ(rows(QStringLiteral("devices")), 1);
    EXPECT_EQ(rows(QStringLiteral("reads")), 1);
    EXPECT_EQ(rows(QStringLiteral("events")), 3);
    EXPECT_EQ(rows(QStringLiteral("daily")), 1);
}

TEST_P(History, OverlappingReadsGiveTheUnionWhateverTheOrderOfImport) {
    const ReadRecord march = readOf("2026-03-01T09:00:00", {{0, "2000-01-10T10:00:00", 3, 200},
                                                            {0, "2000-02-10T10:00:00", 3, 210}});
    const ReadRecord april = readOf("2026-04-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 210},
                                                            {0, "2000-03-10T10:00:00", 3, 220}});
    // The later read first: the event both saw still takes its year from the earlier one.
    history::WriteSummary first, second, later;
    write(april, &first);
    write(march, &second);
    // New are only the events not kept before, also when a kept one changes its first read.
    EXPECT_EQ(first.newEvents, 2);
    EXPECT_EQ(second.newEvents, 1);
    EXPECT_EQ(second.events, 2);
    EXPECT_EQ(rows(QStringLiteral("events")), 3);
    EXPECT_EQ(rows(QStringLiteral("reads")), 2);
    EXPECT_EQ(eventsOf(load(), 0),
              (std::vector<std::string>{"2026-03-10T10:00:00/3/220", "2026-02-10T10:00:00/3/210",
                                        "2026-01-10T10:00:00/3/200"}));
    HistoryDatabase database;
    open(database);
    QSqlQuery query(database.connection());
    ASSERT_TRUE(query.exec(QStringLiteral(
        "SELECT f.read_at, l.read_at FROM events e JOIN reads f ON f.id = e.first_read_id "
        "JOIN reads l ON l.id = e.last_read_id ORDER BY e.raw_time")));
    std::vector<std::string> seen;
    while (query.next())
        seen.push_back(
            (iso(query.value(0).toDouble()) + u' ' + iso(query.value(1).toDouble())).toStdString());
    EXPECT_EQ(seen, (std::vector<std::string>{"2026-03-01T09:00:00 2026-03-01T09:00:00",
                                              "2026-03-01T09:00:00 2026-04-01T09:00:00",
                                              "2026-04-01T09:00:00 2026-04-01T09:00:00"}));
    write(readOf("2026-05-01T09:00:00",
                 {{0, "2000-03-10T10:00:00", 3, 220}, {0, "2000-04-10T10:00:00", 3, 230}}),
          &later);
    EXPECT_EQ(later.newEvents, 1) << "a kept event whose last read moves is not new";
    EXPECT_EQ(rows(QStringLiteral("events")), 4);
}

TEST_P(History, RecordsThatCarryTheirYearMeetTheirRawSelves) {
    write(readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}}));
    // As the window holds them after opening the history, then saved again: real years.
    write(readOf("2026-05-01T09:00:00",
                 {{0, "2026-02-10T10:00:00", 3, 200}, {0, "2024-02-29T10:00:00", 3, 201}}));
    EXPECT_EQ(rows(QStringLiteral("events")), 2);
    EXPECT_EQ(eventsOf(load(), 0),
              (std::vector<std::string>{"2026-02-10T10:00:00/3/200", "2024-02-29T10:00:00/3/201"}));
}

struct YearCase {
    const char* raw;
    const char* readAt;
    const char* expected;
};

TEST_P(History, EventsComeBackWithTheirRealYears) {
    const YearCase cases[] = {
        {"2000-12-31T23:59:59", "2026-01-02T08:00:00", "2025-12-31T23:59:59"},
        {"2000-02-29T12:00:00", "2026-03-01T08:00:00", "2024-02-29T12:00:00"},
        {"2000-06-01T12:00:01", "2026-06-01T12:00:00", "2025-06-01T12:00:01"},
        {"2000-06-01T12:00:00", "2026-06-01T12:00:00", "2026-06-01T12:00:00"},
    };
    // One list per case, so that each case has its own read.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        write(readOf(cases[i].readAt, {{static_cast<int>(i), cases[i].raw, 3, 100}}));
    const history::DeviceHistory loaded = load();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& list = loaded.archive.Events[i];
        ASSERT_EQ(list.size(), 1u) << cases[i].raw;
        EXPECT_EQ(iso(list[0].DateTime).toStdString(), cases[i].expected) << cases[i].raw;
    }
}

TEST_P(History, ALaterReadReplacesTheValuesOfADay) {
    const TExtArch partial = day("2026-03-01T00:00:00", 200, 210);
    const TExtArch whole = day("2026-03-01T00:00:00", 150, 250);
    write(readOf("2026-03-01T09:00:00", {}, {{2, partial}, {2, day("2026-02-28T00:00:00", 1, 2)}}));
    write(readOf("2026-03-02T09:00:00", {}, {{2, whole}}));
    // An older file imported afterwards does not bring the unfinished day back.
    write(readOf("2026-03-01T08:00:00", {}, {{2, partial}}));
    const history::DeviceHistory loaded = load();
    ASSERT_EQ(loaded.archive.Daily[2].size(), 2u);
    EXPECT_EQ(loaded.archive.Daily[2][0], whole);
    EXPECT_EQ(rows(QStringLiteral("daily")), 2);
}

TEST_P(History, AWriteThatFailsHalfWayLeavesNothing) {
    {
        HistoryDatabase database;
        open(database);
        QSqlQuery query(database.connection());
        ASSERT_TRUE(query.exec(QStringLiteral("ALTER TABLE daily RENAME TO daily_away")));
    }
    HistoryDatabase database;
    open(database);
    const Status status = history::writeRead(
        database, readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}},
                         {{0, day("2026-02-28T00:00:00", 1, 2)}}));
    EXPECT_EQ(status.code, Status::Failed);
    EXPECT_FALSE(status.message.isEmpty());
    database.close();
    EXPECT_EQ(rows(QStringLiteral("devices")), 0);
    EXPECT_EQ(rows(QStringLiteral("reads")), 0);
    EXPECT_EQ(rows(QStringLiteral("events")), 0);
}

TEST_P(History, ADeviceWithoutANameIsRefusedAndNothingWritten) {
    ReadRecord read = readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}});
    read.device = QStringLiteral("  ");
    HistoryDatabase database;
    open(database);
    EXPECT_EQ(history::writeRead(database, read).code, Status::Refused);
    database.close();
    EXPECT_EQ(rows(QStringLiteral("devices")), 0);
    EXPECT_EQ(rows(QStringLiteral("events")), 0);
}

TEST_P(History, ANewerSchemaIsRefusedAndLeftAsItIs) {
    write(readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}}));
    {
        HistoryDatabase database;
        open(database);
        QSqlQuery query(database.connection());
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    }
    const QByteArray before = fileBytes();
    for (const auto mode : {HistoryDatabase::Mode::Write, HistoryDatabase::Mode::Read}) {
        HistoryDatabase database;
        const Status status = database.open(Where, mode);
        EXPECT_EQ(status.code, Status::NewerSchema);
        EXPECT_TRUE(status.message.contains(QStringLiteral("99"))) << status.message.toStdString();
    }
    EXPECT_EQ(fileBytes(), before);
    // Still version 99 with its one event, seen through a plain connection.
    EXPECT_EQ(plainValue(QStringLiteral("SELECT version FROM schema_version")), 99);
    EXPECT_EQ(plainValue(QStringLiteral("SELECT COUNT(*) FROM events")), 1);
}

// A history written before the collector's log came: readers take it as it is (no attempts
// yet) and change nothing; the first writer brings it up to date.
TEST_P(History, AnOlderSchemaIsReadAsItIsAndOnlyAWriterMigratesIt) {
    write(readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}}));
    {
        HistoryDatabase database;
        open(database);
        QSqlQuery query(database.connection());
        ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE attempts")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = 1")));
    }
    const QByteArray before = fileBytes();
    {
        HistoryDatabase reader;
        open(reader, HistoryDatabase::Mode::Read);
        EXPECT_EQ(reader.schemaVersion(), 1);
        std::vector<history::DeviceSummary> devices;
        ASSERT_TRUE(history::listDevices(reader, devices).ok());
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].reads, 1);
        std::map<QString, history::MonitorActivity> activity;
        const Status status =
            history::monitorActivity(reader, {QStringLiteral("Подстанция 7")}, activity);
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
        EXPECT_EQ(activity[QStringLiteral("Подстанция 7")].lastGoodRead, at("2026-03-01T09:00:00"));
        EXPECT_FALSE(activity[QStringLiteral("Подстанция 7")].lastAttempt);
    }
    EXPECT_EQ(eventsOf(load(), 0), std::vector<std::string>{"2026-02-10T10:00:00/3/200"});
    EXPECT_EQ(fileBytes(), before);
    const QString attemptsTables =
        GetParam() == Engine::Sqlite
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'attempts'")
            : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE tablename = "
                             "'attempts'");
    EXPECT_EQ(plainValue(QStringLiteral("SELECT version FROM schema_version")), 1);
    EXPECT_EQ(plainValue(attemptsTables), 0);

    HistoryDatabase writer;
    open(writer);
    EXPECT_EQ(writer.schemaVersion(), history::SchemaVersion);
    writer.close();
    EXPECT_EQ(plainValue(QStringLiteral("SELECT version FROM schema_version")),
              history::SchemaVersion);
    EXPECT_EQ(plainValue(attemptsTables), 1);
}

TEST_P(History, AWriterThatWaitsTooLongGivesUpAsLocked) {
    write(readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 200}}));
    HistoryDatabase holder;
    open(holder);
    ASSERT_TRUE(holder.beginWrite().ok());
    QSqlQuery hold(holder.connection());
    ASSERT_TRUE(hold.exec(QStringLiteral("UPDATE devices SET address = address")));
    HistoryDatabase writer;
    open(writer, HistoryDatabase::Mode::Write, 200);
    const Status status = history::writeRead(
        writer, readOf("2026-04-01T09:00:00", {{0, "2000-03-10T10:00:00", 3, 1}}));
    EXPECT_EQ(status.code, Status::Locked) << status.message.toStdString();
    holder.rollback();
    writer.close();
    EXPECT_EQ(rows(QStringLiteral("reads")), 1);
}

TEST_P(History, ARangeAndAListSelectWhatIsShown) {
    write(readOf("2026-05-01T09:00:00",
                 {{0, "2000-02-10T10:00:00", 3, 1},
                  {0, "2000-03-10T10:00:00", 3, 2},
                  {1, "2000-03-11T10:00:00", 3, 3},
                  {0, "2000-04-10T10:00:00", 3, 4}},
                 {{0, day("2026-03-15T00:00:00", 1, 2)}, {0, day("2026-04-15T00:00:00", 1, 2)}}));
    history::Range range;
    range.from = QDate(2026, 3, 1);
    range.to = QDate(2026, 3, 31);
    history::DeviceHistory march = load(range);
    EXPECT_EQ(eventsOf(march, 0), std::vector<std::string>{"2026-03-10T10:00:00/3/2"});
    EXPECT_EQ(eventsOf(march, 1), std::vector<std::string>{"2026-03-11T10:00:00/3/3"});
    ASSERT_EQ(march.archive.Daily[0].size(), 1u);
    EXPECT_EQ(march.archive.Daily[0][0].Date, at("2026-03-15T00:00:00"));
    EXPECT_EQ(march.settings.Coefficient[0], 1.5f);
    range.firstList = range.lastList = 1;
    march = load(range);
    EXPECT_TRUE(march.archive.Events[0].empty());
    EXPECT_TRUE(march.archive.Daily[0].empty());
    EXPECT_EQ(march.archive.Events[1].size(), 1u);
}

TEST_P(History, AReadOfOneArchiveKeepsTheSettingsOfTheLastWholeRead) {
    write(readOf("2026-03-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 1}}));
    ReadRecord dipsOnly = readOf("2026-04-01T09:00:00", {{0, "2000-03-10T10:00:00", 3, 1}});
    dipsOnly.settings = {};
    dipsOnly.settingsRead = false;
    write(dipsOnly);
    const history::DeviceHistory loaded = load();
    EXPECT_EQ(loaded.settings.Coefficient[0], 1.5f);
    EXPECT_EQ(loaded.reads, 2);
}

TEST_P(History, AnUnknownDeviceIsRefusedNamingTheKnownOnes) {
    write(readOf("2026-05-01T09:00:00", {{0, "2000-02-10T10:00:00", 3, 1}}));
    HistoryDatabase database;
    open(database, HistoryDatabase::Mode::Read);
    history::DeviceHistory result;
    const Status status = history::loadDevice(database, QStringLiteral("Подстанция 8"), {}, result);
    EXPECT_EQ(status.code, Status::Refused);
    EXPECT_TRUE(status.message.contains(QStringLiteral("Подстанция 7")))
        << status.message.toStdString();
}

TEST_P(History, TheDeviceListCountsReadsAndSpansEvents) {
    // The span's ends lie in different lists, neither the first.
    write(readOf("2026-03-01T09:00:00",
                 {{0, "2000-02-10T10:00:00", 3, 1}, {11, "2000-01-05T10:00:00", 3, 1}}));
    write(readOf("2026-05-01T09:00:00", {{4, "2000-04-10T10:00:00", 3, 1}}));
    HistoryDatabase database;
    open(database, HistoryDatabase::Mode::Read);
    std::vector<history::DeviceSummary> devices;
    ASSERT_TRUE(history::listDevices(database, devices).ok());
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].name, QStringLiteral("Подстанция 7"));
    EXPECT_EQ(devices[0].address, 3);
    EXPECT_EQ(devices[0].reads, 2);
    EXPECT_EQ(iso(*devices[0].firstEvent), QStringLiteral("2026-01-05T10:00:00"));
    EXPECT_EQ(iso(*devices[0].lastEvent), QStringLiteral("2026-04-10T10:00:00"));
    EXPECT_EQ(iso(*devices[0].lastRead), QStringLiteral("2026-05-01T09:00:00"));
}

TEST_P(History, ReadingWhereNoHistoryIsSaysSo) {
    HistoryDatabase database;
    const Status status = database.open(Where, HistoryDatabase::Mode::Read);
    EXPECT_EQ(status.code, history::Status::CannotOpen);
    EXPECT_FALSE(status.message.isEmpty());
    if (GetParam() == Engine::Sqlite) {
        EXPECT_FALSE(QFile::exists(Where.file)) << "a query must not create the database";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, History, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

} // namespace
