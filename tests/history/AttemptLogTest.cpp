// The collector's attempts in the history, against SQLite and PostgreSQL: what a monitor's
// latest read and attempt are, and the step that brings a version 1 history to version 2.
#include "HistoryBackend.h"

#include "history/AttemptLog.h"
#include "history/HistorySchema.h"
#include "history/ReadWriter.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

using history::Attempt;
using history::AttemptOutcome;
using history::HistoryDatabase;

TDateTime at(const char* text) {
    // The texts carry no offset from UTC, so Qt takes them as local time.
    return toTDateTime(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
}

history::ReadRecord readOf(const QString& device, const char* readAt) {
    history::ReadRecord read;
    read.device = device;
    read.readAt = at(readAt);
    read.source = QStringLiteral("tcp://10.0.0.7:4001");
    read.host = QStringLiteral("collector");
    // The same event in each read, so two reads of one monitor differ only in readAt.
    read.archive.Events[0].push_back({at("2000-02-10T10:00:00"), 3, 200});
    return read;
}

Attempt attemptOf(const QString& monitor, const char* start, AttemptOutcome outcome,
                  const QString& reason = {}) {
    // Filled by position, so the order has to follow the fields of Attempt. A TDateTime counts in
    // days: 5.0 / 86400 makes the attempt end five seconds after its start.
    return {monitor, at(start), at(start) + 5.0 / 86400, outcome,
            reason,  32768,     "COM1 (/dev/ttyS0)",     QStringLiteral("collector")};
}

class AttemptLog : public testhistory::HistoryBackend {};

TEST_P(AttemptLog, GivesEachMonitorItsLatestReadAndAttempt) {
    HistoryDatabase database;
    // A fatal failure inside open() leaves only open() itself; the macro makes it end the test,
    // before a database that did not open is used.
    ASSERT_NO_FATAL_FAILURE(open(database));
    const QString north = QStringLiteral("ПС Северная");
    const QString south = QStringLiteral("ПС Южная");
    ASSERT_TRUE(history::writeRead(database, readOf(north, "2026-03-01T09:00:00")).ok());
    ASSERT_TRUE(history::writeRead(database, readOf(north, "2026-03-02T09:00:00")).ok());
    const Attempt failed = attemptOf(north, "2026-03-03T09:00:00", AttemptOutcome::WrongData,
                                     QStringLiteral("nothing came within 500 ms"));
    // Recorded out of order: the latest is the latest by its start.
    ASSERT_TRUE(history::recordAttempt(database, failed).ok());
    // Recorded last but started on 2 March, a day before the failed one. Taking the attempt
    // recorded last would give this one and break the check on north below.
    ASSERT_TRUE(history::recordAttempt(database,
                                       attemptOf(north, "2026-03-02T09:00:00", AttemptOutcome::Ok))
                    .ok());
    ASSERT_TRUE(history::recordAttempt(database, attemptOf(south, "2026-03-03T10:00:00",
                                                           AttemptOutcome::PortError,
                                                           QStringLiteral("connection refused")))
                    .ok());

    std::map<QString, history::MonitorActivity> activity;
    const QString unknown = QStringLiteral("ПС Новая");
    ASSERT_TRUE(history::monitorActivity(database, {north, south, unknown}, activity).ok());
    // The monitor without any history gets an entry too, an empty one. The size has to be checked
    // first, because activity[...] adds an entry for a name that is missing.
    ASSERT_EQ(activity.size(), 3u);
    EXPECT_EQ(activity[north].lastGoodRead, at("2026-03-02T09:00:00"));
    // Compares the whole attempt, so each field that the comparison covers has to survive the way
    // through the database.
    EXPECT_EQ(activity[north].lastAttempt, failed);
    // South has an attempt but no read: a failed attempt must not count as a good read.
    EXPECT_FALSE(activity[south].lastGoodRead);
    ASSERT_TRUE(activity[south].lastAttempt);
    EXPECT_EQ(activity[south].lastAttempt->outcome, AttemptOutcome::PortError);
    EXPECT_FALSE(activity[unknown].lastGoodRead);
    EXPECT_FALSE(activity[unknown].lastAttempt);
}

TEST_P(AttemptLog, AVersionOneHistoryGainsTheTableAndKeepsItsReads) {
    {
        // The block ends this first connection before the history is opened again, so the second
        // open meets it as an older history left behind.
        HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        ASSERT_TRUE(
            history::writeRead(database, readOf(QStringLiteral("ПС"), "2026-03-01T09:00:00")).ok());
        // Back to what version 1 held.
        QSqlQuery query(database.connection());
        // Both steps are needed: the version alone would leave the table in place, and the missing
        // table alone would leave the history marked as current.
        ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE attempts")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = 1")));
    }
    HistoryDatabase database;
    // The upgrade happens in this open; the test asks for it nowhere else.
    ASSERT_NO_FATAL_FAILURE(open(database));
    // The table is back and empty, while the read written before the step is still there.
    EXPECT_EQ(rows(QStringLiteral("attempts")), 0);
    EXPECT_EQ(rows(QStringLiteral("reads")), 1);
    QSqlQuery query(database.connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT version FROM schema_version")));
    ASSERT_TRUE(query.next());
    // Compared with the program's own constant, and then checked to be the only row: the step has
    // to change the version row, not add a second one.
    EXPECT_EQ(query.value(0).toInt(), history::SchemaVersion);
    EXPECT_FALSE(query.next()) << "one version row";
    // The new table has to take a real attempt, which shows that its columns fit what
    // recordAttempt writes.
    EXPECT_TRUE(
        history::recordAttempt(
            database, attemptOf(QStringLiteral("ПС"), "2026-03-02T09:00:00", AttemptOutcome::Ok))
            .ok());
}

TEST(AttemptOutcomeNames, GoBothWays) {
    // The list is kept by hand: a new outcome is covered only once it is added here.
    for (const auto outcome :
         {AttemptOutcome::Ok, AttemptOutcome::PortError, AttemptOutcome::WrongData,
          AttemptOutcome::TimeLimit, AttemptOutcome::Aborted, AttemptOutcome::NotKept})
        EXPECT_EQ(history::outcomeNamed(history::outcomeName(outcome)), outcome);
    // An unknown name gives no outcome instead of some default.
    EXPECT_FALSE(history::outcomeNamed(QStringLiteral("fine")));
}

// Runs each TEST_P above once for each engine; the test of the outcome names needs no database and
// runs once.
INSTANTIATE_TEST_SUITE_P(Engines, AttemptLog,
                         testing::Values(testhistory::Engine::Sqlite,
                                         testhistory::Engine::Postgres),
                         testhistory::engineName);

} // namespace
