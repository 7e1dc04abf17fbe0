#include "ArchiveJson.h"

#include "ArchiveTables.h"

#include "data/CellText.h"
#include "data/DateTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace cli {

namespace {

template <typename Array> QJsonArray numbers(const Array& values) {
    QJsonArray array;
    for (const auto value : values)
        array.append(static_cast<double>(value));
    return array;
}

QJsonValue isoDateTime(TDateTime value) {
    const QDateTime dateTime(dateOf(value), timeOf(value));
    return dateTime.isValid() ? QJsonValue(dateTime.toString(Qt::ISODate)) : QJsonValue();
}

QJsonValue isoDate(TDateTime value) {
    const QDate date = dateOf(value);
    return date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue();
}

// Null for a fraction outside the day: the device's times are not range-checked.
QJsonValue isoTime(double dayFraction) {
    const double ms = std::round(dayFraction * double(MsPerDay));
    if (!(ms >= 0 && ms < double(MsPerDay)))
        return QJsonValue();
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)).toString(Qt::ISODate);
}

double scaled(uint16_t raw, float coefficient) {
    return static_cast<double>(raw) * static_cast<double>(coefficient);
}

QJsonObject settingsObject(const TSettingsBlock& settings) {
    return {{QStringLiteral("deviceAddress"), settings.DeviceAddress},
            {QStringLiteral("archivePeriod"), settings.ArchivePeriod},
            {QStringLiteral("lowSetpoint"), numbers(settings.LowSetpoint)},
            {QStringLiteral("highSetpoint"), numbers(settings.HighSetpoint)},
            {QStringLiteral("coefficient"), numbers(settings.Coefficient)},
            {QStringLiteral("zeroLevel"), numbers(settings.ZeroLevel)}};
}

QJsonObject eventObject(const TIntArch& record, float coefficient, const QStringList& cells) {
    return {{QStringLiteral("dateTime"), isoDateTime(record.DateTime)},
            {QStringLiteral("dateTimeValue"), record.DateTime},
            {QStringLiteral("event"), record.Event},
            {QStringLiteral("value"), record.Value},
            {QStringLiteral("scaledValue"), scaled(record.Value, coefficient)},
            {QStringLiteral("cells"), QJsonArray::fromStringList(cells)}};
}

QJsonObject dailyObject(const TExtArch& record, float coefficient, const QStringList& cells) {
    return {{QStringLiteral("date"), isoDate(record.Date)},
            {QStringLiteral("dateValue"), record.Date},
            {QStringLiteral("minTime"), isoTime(record.MinTime)},
            {QStringLiteral("minTimeValue"), record.MinTime},
            {QStringLiteral("minValue"), record.MinValue},
            {QStringLiteral("scaledMinValue"), scaled(record.MinValue, coefficient)},
            {QStringLiteral("maxTime"), isoTime(record.MaxTime)},
            {QStringLiteral("maxTimeValue"), record.MaxTime},
            {QStringLiteral("maxValue"), record.MaxValue},
            {QStringLiteral("scaledMaxValue"), scaled(record.MaxValue, coefficient)},
            {QStringLiteral("cells"), QJsonArray::fromStringList(cells)}};
}

QJsonObject listObject(const TQV& store, int listIndex, const QLocale& locale) {
    const int channel = listIndex % ChannelCount;
    const float coefficient = store.Settings.Coefficient[static_cast<std::size_t>(channel)];
    const TextTable table = archiveTable(store, listIndex, locale);
    QJsonArray records;
    if (IsDailyList(listIndex)) {
        const auto& list =
            store.Archive.Daily[static_cast<std::size_t>(listIndex - EventListCount)];
        for (std::size_t i = 0; i < list.size(); ++i)
            records.append(dailyObject(list[i], coefficient, table.rows[i]));
    } else {
        const auto& list = store.Archive.Events[static_cast<std::size_t>(listIndex)];
        for (std::size_t i = 0; i < list.size(); ++i)
            records.append(eventObject(list[i], coefficient, table.rows[i]));
    }
    return {{QStringLiteral("list"), listIndex},
            {QStringLiteral("kind"), listIndex / ChannelCount},
            {QStringLiteral("channel"), channel + 1},
            {QStringLiteral("title"), table.title},
            {QStringLiteral("coefficient"), static_cast<double>(coefficient)},
            {QStringLiteral("header"), QJsonArray::fromStringList(table.header)},
            {QStringLiteral("records"), records}};
}

} // namespace

QByteArray archiveJson(const TQV& store, const std::vector<int>& listIndexes,
                       const QString& sourceName, const QLocale& locale) {
    QJsonArray lists;
    for (const int listIndex : listIndexes)
        lists.append(listObject(store, listIndex, locale));
    const QJsonObject root{{QStringLiteral("file"), sourceName},
                           {QStringLiteral("settings"), settingsObject(store.Settings)},
                           {QStringLiteral("lists"), lists}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace cli
