#include "FleetPage.h"

#include "HtmlText.h"

#include "data/CellText.h"

namespace web {

namespace {

QString moment(const std::optional<TDateTime>& value, const QLocale& locale) {
    return value ? escaped(cell::dateTimeText(*value, locale)) : QStringLiteral("—");
}

QString count(int value, const QLocale& locale) {
    return QStringLiteral("<td class=\"number%1\">%2</td>")
        .arg(value > 0 ? QStringLiteral(" marked") : QString(), locale.toString(value));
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
        "<th>Последнее чтение</th><th>Провалов за 7 дн.</th><th>Провалов за 30 дн.</th>"
        "<th>Выходов за допуск за 7 дн.</th><th>Выходов за допуск за 30 дн.</th></tr></thead>"
        "<tbody>");
    for (const FleetRow& row : rows) {
        body += QStringLiteral("<tr><td><a href=\"/monitor?name=%1\">%2</a></td>"
                               "<td class=\"number\">%3</td><td class=\"number\">%4</td>"
                               "<td>%5</td>")
                    .arg(escaped(urlComponent(row.device.name)), escaped(row.device.name),
                         locale.toString(row.device.address), locale.toString(row.device.reads),
                         moment(row.device.lastRead, locale));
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
