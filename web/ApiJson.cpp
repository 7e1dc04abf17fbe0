/*
 * Turns loaded fleet rows and one device's history into compact JSON. fleetJson() writes an object
 * for each monitor in the order of the rows, and recordsJson() one for each chosen list, with the
 * device's settings beside them. Both share the helpers above them, which fix the formats: ISO
 * dates and times, and null for a moment that is not known. Nothing here reads the database, so
 * callers load the data first.
 */
#include "ApiJson.h"

#include "data/CellText.h"
#include "data/DateTime.h"
#include "data/DipBands.h"
#include "data/ListTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace web {

namespace {

// Local time as the history keeps it, without an offset: no time-zone look-up either.
QJsonValue moment(const std::optional<TDateTime>& value) {
    // Null keeps the key in the object, so a reader can tell an unknown time from a missing field.
    if (!value)
        return QJsonValue::Null;
    return dateOf(*value).toString(Qt::ISODate) + u'T' + timeOf(*value).toString(Qt::ISODate);
}

QString timeOfDay(double fraction) {
    // The argument is a part of a day: 0.5 gives 12:00:00. A value outside 0 to 1, or NaN, for
    // which both comparisons are false, gives midnight.
    return timeOf(fraction >= 0 && fraction < 1 ? fraction : 0).toString(Qt::ISODate);
}

double volts(uint16_t raw, float coefficient) {
    // Rounds to a tenth of a volt: raw 2203 with coefficient 0.1 gives 220.3. Without rounding,
    // the float's error would show as a tail of digits in the JSON.
    return std::round(raw * static_cast<double>(coefficient) * 10) / 10;
}

// The keys are the window lengths as text, such as "7" and "30". The array's type has the size of
// Windows, so one index serves both.
QJsonObject windowCounts(const std::array<int, FleetRow::Windows.size()>& counts) {
    QJsonObject object;
    for (std::size_t w = 0; w < FleetRow::Windows.size(); ++w)
        object.insert(QString::number(FleetRow::Windows[w]), counts[w]);
    return object;
}

QJsonObject settingsJson(const TSettingsBlock& settings) {
    QJsonArray channels;
    for (std::size_t c = 0; c < ChannelCount; ++c)
        channels.append(
            QJsonObject{{"nominal", nominalVolts(static_cast<int>(c))},
                        {"lowSetpoint", settings.LowSetpoint[c]},
                        {"highSetpoint", settings.HighSetpoint[c]},
                        // A float's own shortest text: 1.1, not 1.100000023841858.
                        {"coefficient", QString::number(settings.Coefficient[c]).toDouble()},
                        {"zeroLevel", settings.ZeroLevel[c]}});
    return {{"address", settings.DeviceAddress},
            {"archivePeriod", settings.ArchivePeriod},
            {"channels", channels}};
}

QJsonArray listRecords(const TArchive& archive, int list, float coefficient) {
    QJsonArray records;
    // Daily lists are numbered after the event lists, so the offset is taken off: list
    // EventListCount reads Daily[0].
    if (IsDailyList(list)) {
        for (const TExtArch& day : archive.Daily[static_cast<std::size_t>(list - EventListCount)])
            records.append(QJsonObject{{"date", dateOf(day.Date).toString(Qt::ISODate)},
                                       {"minTime", timeOfDay(day.MinTime)},
                                       {"min", volts(day.MinValue, coefficient)},
                                       {"maxTime", timeOfDay(day.MaxTime)},
                                       {"max", volts(day.MaxValue, coefficient)}});
        return records;
    }
    for (const TIntArch& event : archive.Events[static_cast<std::size_t>(list)])
        records.append(QJsonObject{{"time", moment(event.DateTime)},
                                   {"event", event.Event},
                                   {"eventName", cell::eventName(event.Event)},
                                   {"value", volts(event.Value, coefficient)}});
    return records;
}

QJsonValue collectionJson(const std::optional<fleet::MonitorStatus>& status) {
    // A monitor without a collection status gets null in place of the whole object.
    if (!status)
        return QJsonValue::Null;
    QJsonObject object{{"every", fleet::intervalText(status->every)},
                       {"lastGoodRead", moment(status->lastGoodRead)},
                       {"due", status->due},
                       {"overdue", status->overdue},
                       {"lastAttempt", QJsonValue::Null}};
    // The key was set to null above and is replaced when there was an attempt, so it is present in
    // both cases.
    if (const auto& attempt = status->lastAttempt)
        object["lastAttempt"] = QJsonObject{{"startedAt", moment(attempt->startedAt)},
                                            {"endedAt", moment(attempt->endedAt)},
                                            {"outcome", history::outcomeName(attempt->outcome)},
                                            {"reason", attempt->reason}};
    return object;
}

} // namespace

QByteArray fleetJson(const std::vector<FleetRow>& rows, QDate today) {
    QJsonArray monitors;
    for (const FleetRow& row : rows)
        monitors.append(QJsonObject{{"name", row.device.name},
                                    {"collection", collectionJson(row.status)},
                                    {"address", row.device.address},
                                    {"reads", row.device.reads},
                                    {"firstRead", moment(row.device.firstRead)},
                                    {"lastRead", moment(row.device.lastRead)},
                                    {"firstEvent", moment(row.device.firstEvent)},
                                    {"lastEvent", moment(row.device.lastEvent)},
                                    {"dips", windowCounts(row.dips)},
                                    {"excursions", windowCounts(row.excursions)}});
    // QJsonObject keeps its keys sorted, so their order in the output is not the order written
    // here. The monitors are an array and keep theirs.
    return QJsonDocument(
               QJsonObject{{"today", today.toString(Qt::ISODate)}, {"monitors", monitors}})
        .toJson(QJsonDocument::Compact);
}

// The numbers in chosen index the archive's arrays without a check here, so they must be valid
// lists. An empty choice gives an empty "lists" array.
QByteArray recordsJson(const QString& name, const Period& period,
                       const history::DeviceHistory& device, const std::vector<int>& chosen) {
    QJsonArray lists;
    for (const int list : chosen) {
        // Channels count from 0 inside and from 1 in the output, as in the request's channel
        // parameter. The same index picks the coefficient that turns this list's raw values into
        // volts.
        const int channel = cell::listChannel(list);
        lists.append(QJsonObject{
            {"index", list},
            {"kind", cell::kindCaption(cell::listKind(list))},
            {"channel", channel + 1},
            {"channelCaption", cell::channelCaption(channel)},
            {"records",
             listRecords(device.archive, list,
                         device.settings.Coefficient[static_cast<std::size_t>(channel)])}});
    }
    return QJsonDocument(QJsonObject{{"device", name},
                                     {"from", period.from.toString(Qt::ISODate)},
                                     {"to", period.to.toString(Qt::ISODate)},
                                     {"reads", device.reads},
                                     {"settings", settingsJson(device.settings)},
                                     {"lists", lists}})
        .toJson(QJsonDocument::Compact);
}

} // namespace web
