/*
 * Prints the state of a fleet's monitors to standard output and turns it into an exit status. The
 * monitors are loaded once from the history, rendered whole as JSON or as a table for csv and tsv,
 * and written in one go. The names of overdue monitors follow as a message, after the output has
 * succeeded.
 */
#include "FleetStatusTable.h"

#include "ExitCode.h"
#include "HistoryOptions.h"
#include "Output.h"
#include "PlainTable.h"
#include "Text.h"

#include "data/CellText.h"
#include "data/DateTime.h"
#include "fleet/FleetStatus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// A moment that does not exist becomes an empty cell.
QString timeText(const std::optional<TDateTime>& value, const QLocale& locale) {
    return value ? cell::dateTimeText(*value, locale) : QString();
}

// Gives null for a missing moment, otherwise local time to the second without an offset, such as
// 2024-03-05T14:07:09. Unlike timeText it does not depend on the locale, so programs can parse it.
QJsonValue isoMoment(const std::optional<TDateTime>& value) {
    if (!value)
        return QJsonValue();
    return QDateTime(dateOf(*value), timeOf(*value)).toString(Qt::ISODate);
}

QByteArray jsonText(const std::vector<fleet::MonitorStatus>& monitors) {
    QJsonArray array;
    for (const fleet::MonitorStatus& m : monitors) {
        QJsonObject object{{QStringLiteral("monitor"), m.name},
                           {QStringLiteral("every"), fleet::intervalText(m.every)},
                           {QStringLiteral("lastGoodRead"), isoMoment(m.lastGoodRead)},
                           {QStringLiteral("due"), m.due},
                           {QStringLiteral("overdue"), m.overdue}};
        // The key is present in every object: a monitor that was never tried gets null, so a
        // reader need not test for a missing key.
        if (m.lastAttempt) {
            object.insert(
                QStringLiteral("lastAttempt"),
                QJsonObject{
                    {QStringLiteral("start"), isoMoment(m.lastAttempt->startedAt)},
                    {QStringLiteral("end"), isoMoment(m.lastAttempt->endedAt)},
                    {QStringLiteral("outcome"), history::outcomeName(m.lastAttempt->outcome)},
                    {QStringLiteral("reason"), m.lastAttempt->reason},
                    {QStringLiteral("bytes"), m.lastAttempt->bytes},
                    {QStringLiteral("port"), m.lastAttempt->port}});
        } else {
            object.insert(QStringLiteral("lastAttempt"), QJsonValue());
        }
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// Builds the rows that csv and tsv share. Cells must keep the order of the header, and the texts
// follow the system's locale and the translation, unlike the fixed keys of the JSON. It has no
// column for due, which only the JSON gives.
PlainTable table(const std::vector<fleet::MonitorStatus>& monitors) {
    const QLocale locale = QLocale::system();
    PlainTable table;
    table.header = {Text::tr("monitor"), Text::tr("every"),        Text::tr("last good read"),
                    Text::tr("overdue"), Text::tr("last attempt"), Text::tr("outcome"),
                    Text::tr("reason")};
    for (const fleet::MonitorStatus& m : monitors) {
        // Without an attempt the last three cells stay empty, so each row still has seven.
        const auto& attempt = m.lastAttempt;
        table.rows.push_back({m.name, fleet::intervalText(m.every),
                              timeText(m.lastGoodRead, locale),
                              m.overdue ? Text::tr("yes") : Text::tr("no"),
                              attempt ? timeText(attempt->startedAt, locale) : QString(),
                              attempt ? history::outcomeName(attempt->outcome) : QString(),
                              attempt ? attempt->reason : QString()});
    }
    return table;
}

} // namespace

int printFleetStatus(history::HistoryDatabase& database, const fleet::Fleet& fleet,
                     TableFormat format) {
    std::vector<fleet::MonitorStatus> monitors;
    // The current time is taken once here, so all monitors are judged against the same moment.
    if (const history::Status status = fleet::loadFleetStatus(
            database, fleet, toTDateTime(QDateTime::currentDateTime()), monitors);
        !status.ok())
        return reportHistoryFailure(status);
    QByteArray bytes;
    switch (format) {
    case TableFormat::Json:
        bytes = jsonText(monitors);
        break;
    case TableFormat::Csv:
        // The separator is fixed to a semicolon, as this function takes only the format.
        bytes = csvText(table(monitors), u';');
        break;
    case TableFormat::Tsv:
        bytes = tsvText(table(monitors));
        break;
    }
    QString error;
    if (!writeOutput(QStringLiteral("-"), bytes, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    QStringList overdue;
    for (const fleet::MonitorStatus& m : monitors)
        if (m.overdue)
            overdue << m.name;
    // With no monitor overdue, an empty fleet included, the status is 0. One overdue monitor is
    // enough for ExitSomeFailed, although the table was printed in full, so a script can test the
    // status alone.
    if (overdue.isEmpty())
        return ExitSuccess;
    printMessage(Text::tr("overdue: %1").arg(overdue.join(QStringLiteral(", "))));
    return ExitSomeFailed;
}

} // namespace cli
