/*
 * Reads the history back: a summary of each device, or the settings, events and daily extremes of
 * one device over a range. loadDevice runs the steps in order, from name to id, then settings,
 * events and daily values, and goes on only while the status is ok. They all fill the same
 * DeviceHistory, which is emptied at the start and again on failure, so a caller never gets half a
 * device. The date limits come from bounds, whose upper end is exclusive. Nothing here writes to
 * the database.
 */
#include "HistoryQuery.h"
#include "Text.h"

#include "data/DateTime.h"

#include <QStringList>
#include <limits>

namespace history {

namespace {

std::optional<TDateTime> optionalTime(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// [from, to + 1 day) as TDateTime bounds; open ends are the extremes of a double.
std::pair<double, double> bounds(const Range& range) {
    // Adding a day keeps the whole last day: a range from the 5th to the 5th runs from midnight on
    // the 5th up to, but without, midnight on the 6th.
    return {range.from ? encodeDate(*range.from) : -std::numeric_limits<double>::max(),
            range.to ? encodeDate(range.to->addDays(1)) : std::numeric_limits<double>::max()};
}

Status deviceId(HistoryDatabase& database, const QString& name, qint64& id) {
    QSqlQuery query(database.connection());
    Status status =
        database.run(query, QStringLiteral("SELECT id FROM devices WHERE name = ?"), {name});
    if (!status.ok())
        return status;
    if (query.next()) {
        id = query.value(0).toLongLong();
        return Status::success();
    }
    // The name matched nothing, so the known names are fetched for the message only; the result is
    // Refused, and id keeps the caller's value.
    status = database.run(query, QStringLiteral("SELECT name FROM devices ORDER BY name"));
    QStringList known;
    while (status.ok() && query.next())
        known << query.value(0).toString();
    return {Status::Refused,
            known.isEmpty()
                ? Text::tr("no device \"%1\": the history holds no device yet").arg(name)
                : Text::tr("no device \"%1\" in the history; known: %2")
                      .arg(name, known.join(QStringLiteral(", ")))};
}

Status loadSettings(HistoryDatabase& database, qint64 id, double end, DeviceHistory& result) {
    // The order of these columns fixes the indexes read below: two single values, then four groups
    // of four channels at 2, 6, 10 and 14. The read count follows at 18 and settings_read at 19,
    // so a new column or another channel count moves them all.
    QStringList columns{QStringLiteral("device_address"), QStringLiteral("archive_period")};
    for (const char* name : {"low_setpoint", "high_setpoint", "coefficient", "zero_level"})
        for (int channel = 1; channel <= ChannelCount; ++channel)
            columns << QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(channel);
    // Reads that hold settings sort first, then those before the end, then the nearest to it. With
    // an end of 100 and such reads at 90, 95 and 110, the keys are (0, -90), (0, -95) and (1,
    // 110), so 95 wins; with only 110 and 120, it is 110. The values are bound in the order of the
    // placeholders, and the one in the count comes first.
    QSqlQuery query(database.connection());
    // The latest read of the settings up to the end of the range; the earliest one when all
    // came later; the defaults when no read held them.
    Status status = database.run(
        query,
        QStringLiteral(
            "SELECT %1, (SELECT COUNT(*) FROM reads c WHERE c.device_id = r.device_id "
            "AND c.read_at < ?), r.settings_read FROM reads r WHERE r.device_id = ? ORDER BY "
            "r.settings_read DESC, CASE WHEN r.read_at < ? THEN 0 ELSE 1 END, "
            "CASE WHEN r.read_at < ? THEN -r.read_at ELSE r.read_at END LIMIT 1")
            .arg(columns.join(QStringLiteral(", "))),
        {end, id, end, end});
    // A device without reads gives no row: that is a success, with no reads and the default
    // settings.
    if (!status.ok() || !query.next())
        return status;
    result.reads = query.value(18).toLongLong();
    // Reads with settings sort first, so a 0 here means that no read of this device has them. The
    // count above is still kept.
    if (query.value(19).toInt() == 0)
        return status;
    result.settingsRead = true;
    TSettingsBlock& s = result.settings;
    s.DeviceAddress = static_cast<uint8_t>(query.value(0).toUInt());
    s.ArchivePeriod = static_cast<uint8_t>(query.value(1).toUInt());
    for (int c = 0; c < ChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        s.LowSetpoint[i] = static_cast<uint8_t>(query.value(2 + c).toUInt());
        s.HighSetpoint[i] = static_cast<uint8_t>(query.value(6 + c).toUInt());
        s.Coefficient[i] = static_cast<float>(query.value(10 + c).toDouble());
        s.ZeroLevel[i] = static_cast<uint16_t>(query.value(14 + c).toUInt());
    }
    return status;
}

// A list at a time and two values a row (event and raw value packed into one): each value
// costs more on its way through Qt than in the database.
Status loadEvents(HistoryDatabase& database, qint64 id, const Range& range, DeviceHistory& result) {
    const auto [from, to] = bounds(range);
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    // Prepared once and executed for each list, so a server parses it a single time.
    if (Status status = database.prepare(
            query, QStringLiteral(
                       "SELECT real_time, event * 65536 + raw_value FROM events WHERE device_id = "
                       "? AND list_index = ? AND real_time >= ? AND real_time < ? "
                       "ORDER BY real_time DESC, event, raw_value"));
        !status.ok())
        return status;
    // List numbers run through the event lists first and then the daily ones, so the part of the
    // range beyond EventListCount - 1 is left to loadDaily.
    for (int list = range.firstList; list <= std::min(range.lastList, EventListCount - 1); ++list) {
        // All four values are bound again before each execute, in the order of the placeholders.
        for (const QVariant& value : {QVariant(id), QVariant(list), QVariant(from), QVariant(to)})
            query.addBindValue(value);
        if (Status status = database.execute(query); !status.ok())
            return status;
        auto& events = result.archive.Events[static_cast<std::size_t>(list)];
        while (query.next()) {
            // Event 3 with raw value 500 arrives as 3 * 65536 + 500 = 197108; the shift gives back
            // 3 and the mask 500. This holds while raw values stay within 0..65535.
            const qint64 packed = query.value(1).toLongLong();
            events.push_back({query.value(0).toDouble(), static_cast<uint8_t>(packed >> 16),
                              static_cast<uint16_t>(packed & 0xFFFF)});
        }
    }
    return Status::success();
}

Status loadDaily(HistoryDatabase& database, qint64 id, const Range& range, DeviceHistory& result) {
    if (range.lastList < EventListCount)
        return Status::success();
    const auto [from, to] = bounds(range);
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    // Daily channels are list numbers less EventListCount. A range that begins among the event
    // lists would give a negative first channel, so it is raised to 0.
    Status status = database.run(
        query,
        QStringLiteral("SELECT channel, date, min_time, min_value, max_time, max_value FROM daily "
                       "WHERE device_id = ? AND date >= ? AND date < ? AND channel BETWEEN ? AND "
                       "? ORDER BY channel, date DESC"),
        {id, from, to, std::max(range.firstList - EventListCount, 0),
         range.lastList - EventListCount});
    while (status.ok() && query.next()) {
        const int channel = query.value(0).toInt();
        // The upper list number is not capped in the query, so this check keeps the index below
        // within the array.
        if (channel < 0 || channel >= DailyListCount)
            continue;
        result.archive.Daily[static_cast<std::size_t>(channel)].push_back(
            {query.value(1).toDouble(), query.value(2).toDouble(),
             static_cast<uint16_t>(query.value(3).toUInt()), query.value(4).toDouble(),
             static_cast<uint16_t>(query.value(5).toUInt())});
    }
    return status;
}

} // namespace

Status listDevices(HistoryDatabase& database, std::vector<DeviceSummary>& devices) {
    // The first and last event of each list on its own: each is one seek in the index that
    // begins with (device_id, list_index), where one over all lists would read every event.
    QStringList eventSpans;
    // Each list adds its MIN and then its MAX; the reading loop below counts on these pairs.
    for (int list = 0; list < EventListCount; ++list)
        for (const char* extreme : {"MIN", "MAX"})
            eventSpans << QStringLiteral(
                              "(SELECT %1(e.real_time) FROM events e WHERE e.device_id = "
                              "d.id AND e.list_index = %2)")
                              .arg(QString::fromLatin1(extreme), QString::number(list));
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    Status status = database.run(
        query, QStringLiteral("SELECT d.name, d.address, "
                              "(SELECT COUNT(*) FROM reads r WHERE r.device_id = d.id), "
                              "(SELECT MIN(r.read_at) FROM reads r WHERE r.device_id = d.id), "
                              "(SELECT MAX(r.read_at) FROM reads r WHERE r.device_id = d.id), %1 "
                              "FROM devices d ORDER BY d.name")
                   .arg(eventSpans.join(QStringLiteral(", "))));
    // Cleared even when the query failed, so that the caller is not left with an earlier list.
    devices.clear();
    // Five columns come before the pairs, so list 2 has its first event in column 9 and its last
    // in column 10.
    constexpr int firstSpan = 5;
    while (status.ok() && query.next()) {
        DeviceSummary device{query.value(0).toString(),
                             query.value(1).toInt(),
                             query.value(2).toLongLong(),
                             optionalTime(query.value(3)),
                             optionalTime(query.value(4)),
                             std::nullopt,
                             std::nullopt};
        for (int list = 0; list < EventListCount; ++list) {
            const auto first = optionalTime(query.value(firstSpan + 2 * list));
            const auto last = optionalTime(query.value(firstSpan + 2 * list + 1));
            // A list without events gives no value and is passed over; the device's span stays
            // empty only when all its lists are.
            if (first && (!device.firstEvent || *first < *device.firstEvent))
                device.firstEvent = first;
            if (last && (!device.lastEvent || *last > *device.lastEvent))
                device.lastEvent = last;
        }
        devices.push_back(device);
    }
    return status;
}

Status loadDevice(HistoryDatabase& database, const QString& device, const Range& range,
                  DeviceHistory& result) {
    // The loaders append to the lists, so events left from an earlier call would mix with the new
    // ones.
    result = {};
    qint64 id = 0;
    Status status = deviceId(database, device.trimmed(), id);
    // Settings take only the end of the range: they may come from a read made before it began.
    if (status.ok())
        status = loadSettings(database, id, bounds(range).second, result);
    if (status.ok())
        status = loadEvents(database, id, range, result);
    if (status.ok())
        status = loadDaily(database, id, range, result);
    if (!status.ok())
        result = {};
    return status;
}

} // namespace history
