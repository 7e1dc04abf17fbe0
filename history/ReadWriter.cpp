#include "ReadWriter.h"
#include "Text.h"

#include "data/DateTime.h"
#include "data/EventYear.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <vector>

namespace history {

namespace {

// Rows per INSERT: few statements, but short ones, since Qt's SQLite binding looks each
// value's name up in a list as long as the statement's.
constexpr int rowsPerStatement = 32;
constexpr int maxNameLength = 200;
constexpr int rawYear = 2000;

struct EventRow {
    int list = 0;
    TDateTime raw = 0;
    int event = 0;
    int value = 0;
    TDateTime real = 0;
    auto key() const { return std::tie(list, raw, event, value); }
};

struct DailyRow {
    int channel = 0;
    TExtArch record;
    auto key() const { return std::tie(channel, record.Date); }
};

// The device dates every event in 2000. A record of another year already has its real year
// (a store opened from the history, then saved): its raw time is the same moment in 2000, so
// that it meets itself. A time the rule cannot place keeps its value rather than being lost.
std::pair<TDateTime, TDateTime> rawAndReal(TDateTime time, const EventYear& year) {
    const QDate date = dateOf(time);
    if (date.isValid() && date.year() != rawYear &&
        QDate::isValid(rawYear, date.month(), date.day()))
        return {encodeDate(QDate(rawYear, date.month(), date.day())) + (time - encodeDate(date)),
                time};
    return {time, year.place(time)};
}

// Sorted by key and each key once. Every writer touches rows in the same order, so two
// transactions on a server never wait for each other in a circle.
std::vector<EventRow> eventRows(const ReadRecord& read) {
    std::vector<EventRow> rows;
    const EventYear year = EventYear::atRead(read.readAt);
    for (int list = 0; list < EventListCount; ++list)
        for (const TIntArch& record : read.archive.Events[static_cast<std::size_t>(list)]) {
            const auto [raw, real] = rawAndReal(record.DateTime, year);
            rows.push_back({list, raw, record.Event, record.Value, real});
        }
    std::sort(rows.begin(), rows.end(),
              [](const EventRow& a, const EventRow& b) { return a.key() < b.key(); });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const EventRow& a, const EventRow& b) { return a.key() == b.key(); }),
               rows.end());
    return rows;
}

std::vector<DailyRow> dailyRows(const ReadRecord& read) {
    std::vector<DailyRow> rows;
    for (int channel = 0; channel < DailyListCount; ++channel)
        for (const TExtArch& record : read.archive.Daily[static_cast<std::size_t>(channel)])
            rows.push_back({channel, record});
    // Stable: of two records of one day in a list, the first (newest) stays.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DailyRow& a, const DailyRow& b) { return a.key() < b.key(); });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const DailyRow& a, const DailyRow& b) { return a.key() == b.key(); }),
               rows.end());
    return rows;
}

QString placeholders(int columns, int rows) {
    QStringList one;
    for (int i = 0; i < columns; ++i)
        one << QStringLiteral("?");
    const QString row = u'(' + one.join(u',') + u')';
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << row;
    return all.join(u',');
}

const QString readAtOf = QStringLiteral("(SELECT r.read_at FROM reads r WHERE r.id = %1)");

// A row for each event written: 1 for one this read added (first and last read are this one),
// 0 for one it only changed (then one of them is another read). Events it leaves as they were
// give no row. So the write counts what is new without counting the device's events.
const QString newEventMark =
    QStringLiteral("CASE WHEN first_read_id = last_read_id THEN 1 ELSE 0 END");

// Adds the marks of the statement just run to newEvents.
void countNewEvents(QSqlQuery& query, qint64& newEvents) {
    while (query.next())
        newEvents += query.value(0).toLongLong();
}

// What an event already kept takes from this read: the real year and first read when this
// read is earlier than its first, the last read when it is later than its last. earlier and
// later are those two conditions, each with one "?".
QString eventConflict(const QString& earlier, const QString& later) {
    return QStringLiteral(
               " ON CONFLICT (device_id, list_index, raw_time, event, raw_value) DO UPDATE SET "
               "real_time = CASE WHEN %1 THEN excluded.real_time ELSE events.real_time END, "
               "first_read_id = CASE WHEN %1 THEN excluded.first_read_id "
               "ELSE events.first_read_id END, "
               "last_read_id = CASE WHEN %2 THEN excluded.last_read_id "
               "ELSE events.last_read_id END "
               "WHERE %1 OR %2 RETURNING %3")
        .arg(earlier, later, newEventMark);
}

// The values of eventConflict's "?" in the order they stand.
void bindConflict(QSqlQuery& query, const QVariant& earlier, const QVariant& later) {
    for (const QVariant* value : {&earlier, &earlier, &later, &earlier, &later})
        query.addBindValue(*value);
}

// SQLite finds each read's moment by its row id.
QString sqliteEventConflict() {
    return eventConflict(
        QStringLiteral("? < ") + readAtOf.arg(QStringLiteral("events.first_read_id")),
        QStringLiteral("? > ") + readAtOf.arg(QStringLiteral("events.last_read_id")));
}

// A server would look a read up five times for each event kept before, and scans a small
// reads table to do it, so the cost grew with the device's years. Compared instead with the
// device's reads from this one on, found once per write: none or a few when reads come in
// order. This read is earlier than the event's first read when that read is later than it, and
// later than the event's last read when that read is not from this one on.
QString postgresEventConflict() {
    return eventConflict(QStringLiteral("events.first_read_id = ANY (CAST(? AS BIGINT[]))"),
                         QStringLiteral("NOT events.last_read_id = ANY (CAST(? AS BIGINT[]))"));
}

const QString eventColumns = QStringLiteral(
    "INSERT INTO events (device_id, list_index, raw_time, event, raw_value, real_time, "
    "first_read_id, last_read_id) ");

// The device and the read once per statement, five values per row. "WHERE true" tells SQLite
// that ON CONFLICT belongs to the INSERT.
QString eventInsert(int rows) {
    return eventColumns +
           QStringLiteral("SELECT ?, column1, column2, column3, column4, column5, ?, ? FROM "
                          "(VALUES %1) WHERE true")
               .arg(placeholders(5, rows)) +
           sqliteEventConflict();
}

// A server parses a long VALUES list slowly; five arrays of the whole read are one short
// statement.
QString eventInsertArrays() {
    return eventColumns +
           QStringLiteral(
               "SELECT CAST(? AS BIGINT), u.l, u.r, u.e, u.v, u.t, CAST(? AS BIGINT), "
               "CAST(? AS BIGINT) FROM unnest(CAST(? AS INTEGER[]), "
               "CAST(? AS DOUBLE PRECISION[]), CAST(? AS INTEGER[]), "
               "CAST(? AS INTEGER[]), CAST(? AS DOUBLE PRECISION[])) AS u (l, r, e, v, t)") +
           postgresEventConflict();
}

// An array literal of numbers that this program made; doubles in full precision.
template <typename Value> QString arrayText(const std::vector<EventRow>& rows, Value value) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const EventRow& row : rows) {
        const auto v = value(row);
        if constexpr (std::is_floating_point_v<decltype(v)>)
            items << QString::number(v, 'g', 17);
        else
            items << QString::number(v);
    }
    return u'{' + items.join(u',') + u'}';
}

// The ids of the device's reads from this one's moment on, and of those after it, as arrays.
Status readsFromThisOn(HistoryDatabase& database, qint64 deviceId, TDateTime readAt,
                       QString& fromThisOn, QString& later) {
    QSqlQuery query(database.connection());
    Status status = database.run(
        query, QStringLiteral("SELECT id, read_at FROM reads WHERE device_id = ? AND read_at >= ?"),
        {deviceId, readAt});
    QStringList all, after;
    while (status.ok() && query.next()) {
        all << query.value(0).toString();
        if (query.value(1).toDouble() > readAt)
            after << query.value(0).toString();
    }
    fromThisOn = u'{' + all.join(u',') + u'}';
    later = u'{' + after.join(u',') + u'}';
    return status;
}

// A chunk of rows as five arrays: the texts of one chunk, never of the whole read, are in memory
// at once.
constexpr std::size_t rowsPerArrayStatement = 8192;

Status insertEventArrays(HistoryDatabase& database, const std::vector<EventRow>& rows,
                         qint64 deviceId, qint64 readId, TDateTime readAt, qint64& newEvents) {
    QSqlQuery query(database.connection());
    const QString sql = eventInsertArrays();
    if (rows.empty())
        return Status::success();
    QString fromThisOn, later;
    if (Status status = readsFromThisOn(database, deviceId, readAt, fromThisOn, later);
        !status.ok())
        return status;
    if (Status status = database.prepare(query, sql); !status.ok())
        return status;
    for (std::size_t start = 0; start < rows.size(); start += rowsPerArrayStatement) {
        const std::vector<EventRow> chunk(
            rows.begin() + static_cast<std::ptrdiff_t>(start),
            rows.begin() +
                static_cast<std::ptrdiff_t>(std::min(rows.size(), start + rowsPerArrayStatement)));
        for (const QVariant& value :
             {QVariant(deviceId), QVariant(readId), QVariant(readId),
              QVariant(arrayText(chunk, [](const EventRow& r) { return r.list; })),
              QVariant(arrayText(chunk, [](const EventRow& r) { return r.raw; })),
              QVariant(arrayText(chunk, [](const EventRow& r) { return r.event; })),
              QVariant(arrayText(chunk, [](const EventRow& r) { return r.value; })),
              QVariant(arrayText(chunk, [](const EventRow& r) { return r.real; }))})
            query.addBindValue(value);
        bindConflict(query, later, fromThisOn);
        if (Status status = database.execute(query); !status.ok())
            return status;
        countNewEvents(query, newEvents);
    }
    return Status::success();
}

QString dailyInsert(int rows) {
    return QStringLiteral(
               "INSERT INTO daily (device_id, channel, date, min_time, min_value, max_time, "
               "max_value, read_id) VALUES %1 "
               "ON CONFLICT (device_id, channel, date) DO UPDATE SET "
               "min_time = excluded.min_time, min_value = excluded.min_value, "
               "max_time = excluded.max_time, max_value = excluded.max_value, "
               "read_id = excluded.read_id WHERE ? > %2")
        .arg(placeholders(8, rows), readAtOf.arg(QStringLiteral("daily.read_id")));
}

// Runs insert(rows) over rows in chunks; bindHead binds what comes before the rows, bindRow
// one row, bindTail what follows them. The marks that the statements return add to newRows.
template <typename Row, typename BindHead, typename BindRow, typename BindTail>
Status insertChunks(HistoryDatabase& database, const std::vector<Row>& rows, QString (*insert)(int),
                    BindHead bindHead, BindRow bindRow, BindTail bindTail, qint64& newRows) {
    QSqlQuery full(database.connection());
    bool fullPrepared = false;
    constexpr int perStatement = rowsPerStatement;
    for (std::size_t start = 0; start < rows.size();
         start += static_cast<std::size_t>(perStatement)) {
        const auto count = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(perStatement), rows.size() - start));
        QSqlQuery partial(database.connection());
        QSqlQuery& query = count == perStatement ? full : partial;
        if (&query == &partial || !fullPrepared) {
            const QString sql = insert(count);
            if (Status status = database.prepare(query, sql); !status.ok())
                return status;
            fullPrepared = fullPrepared || &query == &full;
        }
        bindHead(query);
        for (std::size_t i = start; i < start + static_cast<std::size_t>(count); ++i)
            bindRow(query, rows[i]);
        bindTail(query);
        if (Status status = database.execute(query); !status.ok())
            return status;
        countNewEvents(query, newRows);
    }
    return Status::success();
}

Status idOf(HistoryDatabase& database, QSqlQuery& query, qint64& id) {
    if (!query.next())
        return {Status::Failed,
                Text::tr("%1: a row just written is not there").arg(database.location().display())};
    id = query.value(0).toLongLong();
    return Status::success();
}

Status writeDevice(HistoryDatabase& database, const QString& name, uint8_t address,
                   qint64& deviceId) {
    QSqlQuery query(database.connection());
    // The update also locks the device's row, so writers of one device take turns.
    Status status = database.run(
        query,
        QStringLiteral("INSERT INTO devices (name, address) VALUES (?, ?) ON CONFLICT (name) DO "
                       "UPDATE SET address = excluded.address"),
        {name, address});
    if (status.ok())
        status =
            database.run(query, QStringLiteral("SELECT id FROM devices WHERE name = ?"), {name});
    return status.ok() ? idOf(database, query, deviceId) : status;
}

Status writeReadRow(HistoryDatabase& database, const ReadRecord& read, qint64 deviceId,
                    qint64& readId, bool& known) {
    QStringList columns{QStringLiteral("device_id"),     QStringLiteral("read_at"),
                        QStringLiteral("source"),        QStringLiteral("host"),
                        QStringLiteral("settings_read"), QStringLiteral("device_address"),
                        QStringLiteral("archive_period")};
    QVariantList values{deviceId,
                        read.readAt,
                        read.source,
                        read.host,
                        read.settingsRead ? 1 : 0,
                        read.settings.DeviceAddress,
                        read.settings.ArchivePeriod};
    for (int c = 0; c < ChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const QString n = QString::number(c + 1);
        columns << QStringLiteral("low_setpoint_") + n << QStringLiteral("high_setpoint_") + n
                << QStringLiteral("coefficient_") + n << QStringLiteral("zero_level_") + n;
        values << read.settings.LowSetpoint[i] << read.settings.HighSetpoint[i]
               << static_cast<double>(read.settings.Coefficient[i]) << read.settings.ZeroLevel[i];
    }
    QSqlQuery query(database.connection());
    const QString sql = QStringLiteral("INSERT INTO reads (%1) VALUES %2 ON CONFLICT (device_id, "
                                       "read_at) DO NOTHING")
                            .arg(columns.join(QStringLiteral(", ")),
                                 placeholders(static_cast<int>(columns.size()), 1));
    if (Status status = database.prepare(query, sql); !status.ok())
        return status;
    for (const QVariant& value : values)
        query.addBindValue(value);
    Status status = database.execute(query);
    if (!status.ok())
        return status;
    known = query.numRowsAffected() == 0;
    status = database.run(
        query, QStringLiteral("SELECT id FROM reads WHERE device_id = ? AND read_at = ?"),
        {deviceId, read.readAt});
    return status.ok() ? idOf(database, query, readId) : status;
}

Status writeContent(HistoryDatabase& database, const ReadRecord& read, const QString& name,
                    WriteSummary& summary) {
    qint64 deviceId = 0;
    qint64 readId = 0;
    Status status = writeDevice(database, name, read.address, deviceId);
    if (status.ok())
        status = writeReadRow(database, read, deviceId, readId, summary.readWasKnown);
    const std::vector<EventRow> events = eventRows(read);
    summary.newEvents = 0;
    if (status.ok() && database.isPostgres())
        status =
            insertEventArrays(database, events, deviceId, readId, read.readAt, summary.newEvents);
    else if (status.ok())
        status = insertChunks(
            database, events, eventInsert,
            [&](QSqlQuery& q) {
                q.addBindValue(deviceId);
                q.addBindValue(readId);
                q.addBindValue(readId);
            },
            [&](QSqlQuery& q, const EventRow& row) {
                q.addBindValue(row.list);
                q.addBindValue(row.raw);
                q.addBindValue(row.event);
                q.addBindValue(row.value);
                q.addBindValue(row.real);
            },
            [&](QSqlQuery& q) { bindConflict(q, read.readAt, read.readAt); }, summary.newEvents);
    const std::vector<DailyRow> days = dailyRows(read);
    qint64 daysReturned = 0; // the daily insert returns no rows
    if (status.ok())
        status = insertChunks(
            database, days, dailyInsert, [](QSqlQuery&) {},
            [&](QSqlQuery& q, const DailyRow& row) {
                for (const QVariant& v :
                     {QVariant(deviceId), QVariant(row.channel), QVariant(row.record.Date),
                      QVariant(row.record.MinTime), QVariant(row.record.MinValue),
                      QVariant(row.record.MaxTime), QVariant(row.record.MaxValue),
                      QVariant(readId)})
                    q.addBindValue(v);
            },
            [&](QSqlQuery& q) { q.addBindValue(read.readAt); }, daysReturned);
    summary.events = static_cast<qint64>(events.size());
    summary.days = static_cast<qint64>(days.size());
    return status;
}

// A NaN or infinite time would be kept as no moment at all, and hidden by every query.
std::optional<int> listWithNonFiniteTime(const TArchive& archive) {
    for (int list = 0; list < EventListCount; ++list)
        for (const TIntArch& record : archive.Events[static_cast<std::size_t>(list)])
            if (!std::isfinite(record.DateTime))
                return list;
    for (int channel = 0; channel < DailyListCount; ++channel)
        for (const TExtArch& record : archive.Daily[static_cast<std::size_t>(channel)])
            if (!std::isfinite(record.Date) || !std::isfinite(record.MinTime) ||
                !std::isfinite(record.MaxTime))
                return EventListCount + channel;
    return std::nullopt;
}

// The marks and embeddings that reorder text on screen.
bool isBidiControl(uint c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Why a name cannot be kept, or empty. Names that differ only in what nobody sees, or in bytes
// that are not text, would be two devices that look like one.
QString nameProblem(const QString& name) {
    if (!name.isValidUtf16())
        return Text::tr("is not valid text (a lone surrogate)");
    const QList<uint> characters = name.toUcs4();
    if (characters.size() > maxNameLength)
        return Text::tr("is longer than %1 characters").arg(maxNameLength);
    for (const uint c : characters) {
        const QString code = QStringLiteral("U+%1").arg(c, 4, 16, QChar(u'0')).toUpper();
        if (c == QChar::ReplacementCharacter)
            return Text::tr("is not valid UTF-8 (%1 stands for bytes that are not)").arg(code);
        switch (QChar::category(c)) {
        case QChar::Other_Control:
            return Text::tr("holds a control character (%1)").arg(code);
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return Text::tr("holds a line break (%1)").arg(code);
        case QChar::Other_Format:
            return isBidiControl(c)
                       ? Text::tr("holds a bidirectional control character (%1)").arg(code)
                       : Text::tr("holds an invisible character (%1)").arg(code);
        default:
            break;
        }
    }
    return {};
}

} // namespace

std::optional<QString> deviceName(const QString& given, QString& error) {
    const QString name = given.trimmed();
    if (name.isEmpty()) {
        error = Text::tr("the device needs a name");
        return std::nullopt;
    }
    if (const QString why = nameProblem(name); !why.isEmpty()) {
        error = Text::tr("the device name %1").arg(why);
        return std::nullopt;
    }
    return name;
}

Status writeRead(HistoryDatabase& database, const ReadRecord& read, WriteSummary* summary) {
    QString error;
    const auto name = deviceName(read.device, error);
    if (!name)
        return {Status::Refused, error};
    if (!std::isfinite(read.readAt) || !dateOf(read.readAt).isValid())
        return {Status::Refused, Text::tr("the moment of the read is not a date")};
    if (const auto list = listWithNonFiniteTime(read.archive))
        return {Status::Refused,
                Text::tr("the archive is damaged: list %1 holds a time that is not a number")
                    .arg(*list)};
    Status status = database.beginWrite();
    if (!status.ok())
        return status;
    WriteSummary written;
    status = writeContent(database, read, *name, written);
    if (!status.ok()) {
        database.rollback();
        return status;
    }
    status = database.commit();
    if (status.ok() && summary)
        *summary = written;
    return status;
}

} // namespace history
