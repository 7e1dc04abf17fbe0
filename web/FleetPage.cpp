/*
 * Builds the fleet table as one HTML string, row by row, and hands it to htmlPage for the frame. A
 * row is put together from the device's own cells, the collector's cells and two runs of counts,
 * so the order of these steps must match the twelve headings. Names and reasons are escaped where
 * they enter the markup, while the finished cells are joined as they stand.
 */
#include "FleetPage.h"

#include "HtmlText.h"

#include "data/CellText.h"

namespace web {

namespace {

QString moment(const std::optional<TDateTime>& value, const QLocale& locale) {
    return value ? escaped(cell::dateTimeText(*value, locale)) : QStringLiteral("—");
}

// A count above zero gets a second class: 3 is written with the classes number and marked, 0 with
// number alone.
QString count(int value, const QLocale& locale) {
    return QStringLiteral("<td class=\"number%1\">%2</td>")
        .arg(value > 0 ? QStringLiteral(" marked") : QString(), locale.toString(value));
}

// The collector's columns: its interval, last attempt, outcome and reason, overdue; empty for
// a device that no fleet file names.
QString collection(const FleetRow& row, const QLocale& locale) {
    // Four empty cells keep the count columns that follow under their headings.
    if (!row.status)
        return QStringLiteral("<td></td><td></td><td></td><td></td>");
    const auto& attempt = row.status->lastAttempt;
    QString outcome;
    if (attempt)
        outcome = escaped(history::outcomeName(attempt->outcome)) +
                  (attempt->reason.isEmpty() ? QString()
                                             : QStringLiteral(": ") + escaped(attempt->reason));
    // All five values go in with one arg call, so a percent sign and digit inside a reason are not
    // taken for a placeholder.
    return QStringLiteral("<td>%1</td><td>%2</td><td>%3</td><td class=\"%4\">%5</td>")
        .arg(escaped(fleet::intervalText(row.status->every)),
             attempt ? moment(attempt->startedAt, locale) : QStringLiteral("—"), outcome,
             row.status->overdue ? QStringLiteral("marked") : QString(),
             row.status->overdue ? QStringLiteral("да") : QStringLiteral("нет"));
}

} // namespace

QString fleetPage(const std::vector<FleetRow>& rows, QDate today, const QLocale& locale,
                  PageFrame frame) {
    frame.title = QStringLiteral("Приборы");
    QString body = QStringLiteral("<h1>Приборы</h1><p>На %1; провалы и выходы за допуск за "
                                  "последние 7 и 30 дней, сегодня включительно.</p>")
                       .arg(escaped(locale.toString(today, QLocale::ShortFormat)));
    if (rows.empty())
        return htmlPage(frame, body + QStringLiteral("<p>В истории ещё нет приборов.</p>"));
    body += QStringLiteral(
        "<table class=\"fleet\"><thead><tr><th>Прибор</th><th>Адрес</th><th>Чтений</th>"
        "<th>Последнее чтение</th><th>Опрос</th><th>Последняя попытка</th><th>Итог</th>"
        "<th>Просрочен</th><th>Провалов за 7 дн.</th><th>Провалов за 30 дн.</th>"
        "<th>Выходов за допуск за 7 дн.</th><th>Выходов за допуск за 30 дн.</th></tr></thead>"
        "<tbody>");
    for (const FleetRow& row : rows) {
        const bool overdue = row.status && row.status->overdue;
        body += overdue ? QStringLiteral("<tr class=\"overdue\">") : QStringLiteral("<tr>");
        // The name is percent-encoded for the query and then escaped for the attribute: A&B
        // becomes A%26B in the link, where a bare ampersand would end the parameter.
        body += QStringLiteral("<td><a href=\"/monitor?name=%1\">%2</a></td>"
                               "<td class=\"number\">%3</td><td class=\"number\">%4</td>"
                               "<td>%5</td>")
                    .arg(escaped(urlComponent(row.device.name)), escaped(row.device.name),
                         locale.toString(row.device.address), locale.toString(row.device.reads),
                         moment(row.device.lastRead, locale));
        body += collection(row, locale);
        // Both dip windows come before both excursion windows, as in the headings; w = 0 is 7 days
        // and w = 1 is 30.
        for (std::size_t w = 0; w < FleetRow::Windows.size(); ++w)
            body += count(row.dips[w], locale);
        for (std::size_t w = 0; w < FleetRow::Windows.size(); ++w)
            body += count(row.excursions[w], locale);
        body += QStringLiteral("</tr>");
    }
    body += QStringLiteral("</tbody></table>");
    return htmlPage(frame, body);
}

} // namespace web
