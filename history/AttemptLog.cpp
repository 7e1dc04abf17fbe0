/*
 * Stores each attempt handed to it as one row, and finds the latest read and the latest attempt
 * for each monitor name asked about. One table of words serves both directions, so what
 * recordAttempt writes is what monitorActivity can decode. Both work through the caller's database
 * and return its failing status as it is. Good reads come from reads joined to devices, attempts
 * from a table of their own; only the name links the two.
 */
#include "AttemptLog.h"

#include "HistorySchema.h"

#include <QStringList>
#include <array>
#include <utility>

namespace history {

namespace {

// A null text would be bound as NULL.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// These words are stored in rows: if one is changed, rows already holding the old word read back
// as WrongData. An enumerator without an entry here gets a null name.
constexpr std::array<std::pair<AttemptOutcome, const char*>, 6> outcomeNames{{
    {AttemptOutcome::Ok, "ok"},
    {AttemptOutcome::PortError, "port"},
    {AttemptOutcome::WrongData, "wrong-data"},
    {AttemptOutcome::TimeLimit, "time-limit"},
    {AttemptOutcome::Aborted, "aborted"},
    {AttemptOutcome::NotKept, "not-kept"},
}};

} // namespace

QString outcomeName(AttemptOutcome outcome) {
    for (const auto& [value, name] : outcomeNames)
        if (value == outcome)
            return QString::fromLatin1(name);
    return {};
}

// The match is exact and case-sensitive: "port" gives PortError, while "Port" or an empty name
// gives nullopt.
std::optional<AttemptOutcome> outcomeNamed(const QString& name) {
    for (const auto& [value, text] : outcomeNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

Status recordAttempt(HistoryDatabase& database, const Attempt& attempt) {
    QSqlQuery query(database.connection());
    // The values bind by position, so their order must follow the column list.
    return database.run(query,
                        QStringLiteral("INSERT INTO attempts (monitor, started_at, ended_at, "
                                       "outcome, reason, bytes, port, host) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?)"),
                        {attempt.monitor, attempt.startedAt, attempt.endedAt,
                         outcomeName(attempt.outcome), text(attempt.reason), attempt.bytes,
                         text(attempt.port), text(attempt.host)});
}

// The map is filled name by name and never cleared, so a failure part-way leaves the earlier
// names' results in it.
Status monitorActivity(HistoryDatabase& database, const QStringList& names,
                       std::map<QString, MonitorActivity>& activity) {
    QSqlQuery query(database.connection());
    for (const QString& name : names) {
        // This creates the entry before any query runs, so an unknown name still appears, with
        // both fields empty.
        MonitorActivity& monitor = activity[name];
        Status status = database.run(query,
                                     QStringLiteral("SELECT MAX(r.read_at) FROM reads r JOIN "
                                                    "devices d ON d.id = r.device_id WHERE "
                                                    "d.name = ?"),
                                     {name});
        if (!status.ok())
            return status;
        // MAX gives one row even when no read matches, holding NULL; without the null test that
        // would become a read at time 0.
        if (query.next() && !query.value(0).isNull())
            monitor.lastGoodRead = query.value(0).toDouble();
        // A history older than the collector's log, read as it is, has no attempts.
        if (database.schemaVersion() < AttemptsSchemaVersion)
            continue;
        // The id settles equal start times: of attempts 7 and 8 started at the same moment, 8 is
        // taken.
        status = database.run(query,
                              QStringLiteral("SELECT started_at, ended_at, outcome, reason, "
                                             "bytes, port, host FROM attempts WHERE monitor = ? "
                                             "ORDER BY started_at DESC, id DESC LIMIT 1"),
                              {name});
        if (!status.ok())
            return status;
        if (query.next()) {
            Attempt attempt;
            attempt.monitor = name;
            attempt.startedAt = query.value(0).toDouble();
            attempt.endedAt = query.value(1).toDouble();
            // A word of a newer program reads as a failure it cannot name better.
            attempt.outcome =
                outcomeNamed(query.value(2).toString()).value_or(AttemptOutcome::WrongData);
            attempt.reason = query.value(3).toString();
            attempt.bytes = query.value(4).toLongLong();
            attempt.port = query.value(5).toString();
            attempt.host = query.value(6).toString();
            monitor.lastAttempt = attempt;
        }
    }
    return Status::success();
}

} // namespace history
