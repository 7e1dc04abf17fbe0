/*
 * Builds one JSON document from an archive and its settings. summaryJson makes the root and calls
 * channelObject for each channel, which takes its figures from summarizeChannel and its display
 * texts from the summary namespace. The small helpers turn dates, periods and readings into JSON
 * values and give null where there is no data, so every channel object has the same keys and a
 * reader need not test whether one exists.
 */
#include "SummaryJson.h"

#include "data/CellText.h"
#include "data/ChannelSummary.h"
#include "data/DateTime.h"
#include "data/DeviceNumber.h"
#include "data/SummaryText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>

namespace cli {

namespace {

// The summary counts time in days: 0.5 day is 43200 s.
constexpr double secondsPerDay = 86400.0;

// Gives null for a value that makes no valid date and time. Qt::ISODate writes whole seconds and
// leaves milliseconds out.
QJsonValue iso(TDateTime value) {
    const QDateTime dateTime(dateOf(value), timeOf(value));
    return dateTime.isValid() ? QJsonValue(dateTime.toString(Qt::ISODate)) : QJsonValue();
}

// A missing value and one that yields no valid date both become null, so a reader cannot tell the
// two apart.
QJsonValue isoDate(const std::optional<TDateTime>& value) {
    return value && dateOf(*value).isValid() ? QJsonValue(dateOf(*value).toString(Qt::ISODate))
                                             : QJsonValue();
}

// The keys of the duration classes, in the order of DipDuration.
const std::array<QString, DipDurationCount> durationKeys{
    QStringLiteral("under1s"), QStringLiteral("from1to5s"), QStringLiteral("from5to60s"),
    QStringLiteral("over60s"), QStringLiteral("noBackIn")};

// Whole seconds, or null for a dip without its "Вход в допуск".
QJsonValue dipSeconds(const DipPeriod& dip) {
    return dip.end ? QJsonValue(static_cast<double>(dip.seconds())) : QJsonValue();
}

// One second is 1/86400 of a day, which a double cannot hold exactly, so the product may fall a
// little beside the whole number; rounding brings it back. Null when the channel has no such
// period.
QJsonValue period(const std::optional<ExcursionPeriod>& p) {
    if (!p)
        return QJsonValue();
    return QJsonObject{{QStringLiteral("start"), iso(p->start)},
                       {QStringLiteral("end"), iso(p->end)},
                       {QStringLiteral("seconds"), std::round(p->days() * secondsPerDay)},
                       {QStringLiteral("open"), p->open}};
}

// Goes through shortestDecimal because JSON numbers are doubles: a float 0.1 merely widened to
// double would be written as 0.10000000149011612.
double volts(uint16_t raw, float coefficient) {
    return shortestDecimal(scaledReading(raw, coefficient));
}

// One day record holds both the minimum and the maximum, so the caller passes the reading and the
// time it means. The time is a part of a day added to the date: 0.75 gives 18:00 of that day.
QJsonValue daily(const std::optional<TExtArch>& day, uint16_t raw, double time, float coefficient) {
    if (!day)
        return QJsonValue();
    return QJsonObject{{QStringLiteral("volts"), volts(raw, coefficient)},
                       {QStringLiteral("date"), isoDate(day->Date)},
                       {QStringLiteral("time"), iso(day->Date + time)}};
}

// channel counts from 0 here and indexes the settings; the number written is one higher, 1 for
// channel 0.
QJsonObject channelObject(const TArchive& archive, const TSettingsBlock& settings, int channel,
                          const QLocale& locale) {
    const ChannelSummary s = summarizeChannel(archive, settings, channel);
    const float coefficient = settings.Coefficient[static_cast<std::size_t>(channel)];
    const double nominal = nominalVolts(channel);
    QJsonValue deepest;
    // Without a dip, deepest stays null. The percentage is worked out from the volts already
    // shortened for output, so a program that divides the written volts by nominalVolts comes to
    // the same figure within float precision.
    if (s.deepestDip) {
        const double residual = volts(s.deepestDip->record.Value, coefficient);
        deepest =
            QJsonObject{{QStringLiteral("volts"), residual},
                        {QStringLiteral("percent"),
                         shortestDecimal(static_cast<float>(percentOfNominal(residual, nominal)))},
                        {QStringLiteral("dateTime"), iso(s.deepestDip->start)},
                        {QStringLiteral("seconds"), dipSeconds(*s.deepestDip)}};
    }
    QJsonArray classes;
    // band and duration serve as array indexes and, for the band, as the enumeration value of its
    // caption. A new duration class needs a key in durationKeys at the same position, or the
    // counts appear under wrong names.
    for (int band = 0; band < DipBandCount; ++band) {
        QJsonObject byDuration;
        const auto& counts = s.dipTable[static_cast<std::size_t>(band)];
        for (int duration = 0; duration < DipDurationCount; ++duration)
            byDuration.insert(durationKeys[static_cast<std::size_t>(duration)],
                              counts[static_cast<std::size_t>(duration)]);
        classes.append(
            QJsonObject{{QStringLiteral("class"), dipBandCaption(static_cast<DipBand>(band))},
                        {QStringLiteral("count"), s.dipBands[static_cast<std::size_t>(band)]},
                        {QStringLiteral("byDuration"), byDuration}});
    }
    QJsonObject texts;
    const QStringList captions = summary::captions();
    const QStringList values = summary::values(s, settings, locale);
    // Captions and values are paired by position, so both lists must keep one order. The captions
    // become keys: two equal captions would leave only the later value.
    for (qsizetype i = 0; i < captions.size(); ++i)
        texts.insert(captions[i], values[i]);
    // The arguments of daily are evaluated before it can test the day, so each reading and time is
    // guarded here as well. The 0 passed for a missing day is not written, as daily then returns
    // null.
    return {
        {QStringLiteral("channel"), channel + 1},
        {QStringLiteral("caption"), cell::channelCaption(channel)},
        {QStringLiteral("nominalVolts"), nominal},
        {QStringLiteral("dips"), s.dips},
        {QStringLiteral("excursions"), s.excursions},
        {QStringLiteral("powerOns"), s.powerOns},
        {QStringLiteral("outOfToleranceSeconds"), std::round(s.outOfToleranceDays * secondsPerDay)},
        {QStringLiteral("endsOpen"), s.endsOpen()},
        {QStringLiteral("dipSeconds"), std::round(s.dipDays * secondsPerDay)},
        {QStringLiteral("dipsWithoutBackIn"), s.openDips},
        {QStringLiteral("copiesSetAside"), s.copies},
        {QStringLiteral("longest"), period(s.longest)},
        {QStringLiteral("deepestDip"), deepest},
        {QStringLiteral("lowestDaily"), daily(s.lowestDay, s.lowestDay ? s.lowestDay->MinValue : 0,
                                              s.lowestDay ? s.lowestDay->MinTime : 0, coefficient)},
        {QStringLiteral("highestDaily"),
         daily(s.highestDay, s.highestDay ? s.highestDay->MaxValue : 0,
               s.highestDay ? s.highestDay->MaxTime : 0, coefficient)},
        {QStringLiteral("firstDate"), isoDate(s.firstRecord)},
        {QStringLiteral("lastDate"), isoDate(s.lastRecord)},
        {QStringLiteral("dipClasses"), classes},
        {QStringLiteral("texts"), texts}};
}

} // namespace

// The array follows the channel order, so element 0 is channel 1. sourceName is written as it was
// given.
QByteArray summaryJson(const TArchive& archive, const TSettingsBlock& settings,
                       const QString& sourceName, const QLocale& locale) {
    QJsonArray channels;
    for (int channel = 0; channel < ChannelCount; ++channel)
        channels.append(channelObject(archive, settings, channel, locale));
    const QJsonObject root{{QStringLiteral("file"), sourceName},
                           {QStringLiteral("channels"), channels},
                           {QStringLiteral("dipClassNote"), summary::dipClassNote()}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace cli
