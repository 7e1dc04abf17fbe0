/*
 * Builds a monitor's page from top to bottom as one HTML string: the period form, downloads, a
 * chart per channel, the summaries and one page of one list. monitorPage makes a single query
 * string from the name and period, and the link builders extend it with a channel, list or page,
 * so their links keep the same device and dates. That query is raw text joined by plain
 * ampersands, and each builder escapes it when placing it in an attribute.
 */
#include "MonitorPage.h"

#include "HtmlText.h"

#include "data/CellText.h"
#include "data/ListTable.h"
#include "data/SummaryText.h"

namespace web {

namespace {

// Cells are escaped here, so callers pass plain text; the tag is inserted as it stands at both
// ends of the cell.
QString tableRow(const QStringList& cells, const QString& tag) {
    QString row = QStringLiteral("<tr>");
    for (const QString& text : cells)
        row += QStringLiteral("<%1>%2</%1>").arg(tag, escaped(text));
    return row + QStringLiteral("</tr>");
}

// The form builds its own query from its fields, with hidden ones to carry the name and list over.
// The page number is not carried over, since a page of the old period need not exist in the new
// one.
QString periodForm(const MonitorView& view) {
    return QStringLiteral("<form class=\"period\" method=\"get\" action=\"/monitor\">"
                          "<input type=\"hidden\" name=\"name\" value=\"%1\">"
                          "<label>С <input type=\"date\" name=\"from\" value=\"%2\"></label> "
                          "<label>по <input type=\"date\" name=\"to\" value=\"%3\"></label> "
                          "<input type=\"hidden\" name=\"list\" value=\"%4\">"
                          "<button type=\"submit\">Показать</button></form>")
        .arg(escaped(view.name), view.period.from.toString(Qt::ISODate),
             view.period.to.toString(Qt::ISODate), QString::number(view.list));
}

// Just the csv link depends on the list shown; the archive and the report take the device and
// period alone.
QString downloads(const QString& query, int list) {
    return QStringLiteral("<p class=\"downloads\">Скачать за период: "
                          "<a href=\"/download/archive.qv?%1\">архив .qv</a> · "
                          "<a href=\"/download/list.csv?%1&amp;list=%2\">этот список, csv</a> · "
                          "<a href=\"/download/report.pdf?%1\">отчёт PDF</a></p>")
        .arg(escaped(query), QString::number(list));
}

QString charts(const QString& query) {
    QString html = QStringLiteral("<section class=\"charts\">");
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const QString caption = escaped(cell::channelCaption(channel));
        // Channels count from 0 in the code and from 1 in the address, so channel 0 is sent as
        // channel=1. The joined query is escaped here as a whole and must not be escaped again
        // below.
        const QString channelQuery =
            escaped(query + QStringLiteral("&channel=") + QString::number(channel + 1));
        // The picture and the data-records address share one query, so both stand for the same
        // channel and period.
        html += QStringLiteral("<figure class=\"chart\" data-records=\"/api/records?%1\">"
                               "<figcaption>%2</figcaption>"
                               "<img src=\"/chart.svg?%1\" width=\"900\" height=\"360\" "
                               "alt=\"График: %2\"></figure>")
                    .arg(channelQuery, caption);
    }
    return html + QStringLiteral("</section>");
}

// The kind becomes the table's class without escaping, so it has to be a fixed class name, as both
// callers pass.
QString textTable(const summary::Table& table, const QString& kind) {
    QString html = QStringLiteral("<table class=\"%1\"><thead>").arg(kind);
    html += tableRow(table.header, QStringLiteral("th")) + QStringLiteral("</thead><tbody>");
    for (const QStringList& row : table.rows)
        html += tableRow(row, QStringLiteral("td"));
    return html + QStringLiteral("</tbody></table>");
}

// The summary of the four channels, then their dips by residual voltage and duration.
QString summaryTables(const history::DeviceHistory& device, const QLocale& locale) {
    QString html = QStringLiteral("<h2>%1</h2>").arg(escaped(summary::title()));
    html += textTable(summary::allChannels(device.archive, device.settings, locale),
                      QStringLiteral("summary"));
    html += QStringLiteral("<p class=\"note\">%1</p>").arg(escaped(summary::dipClassNote()));
    html += QStringLiteral("<h2>%1</h2>").arg(escaped(summary::dipTableTitle()));
    html += textTable(summary::allDipTables(device.archive, device.settings, locale),
                      QStringLiteral("dips"));
    return html;
}

QString listChoice(const MonitorView& view, const QString& query) {
    QString html = QStringLiteral("<nav class=\"lists\">");
    // Stepping through the kinds by number relies on their values being consecutive from rkDips to
    // rkDaily.
    for (int kind = rkDips; kind <= rkDaily; ++kind) {
        html += QStringLiteral("<div><span>%1:</span>").arg(escaped(cell::kindCaption(kind)));
        for (int channel = 0; channel < ChannelCount; ++channel) {
            const int list = ListIndex(kind, channel);
            const QString caption = escaped(cell::channelCaption(channel));
            // The list on view is plain bold text, the others are links. They leave out the page,
            // because a page number of this list means nothing in another.
            html += list == view.list
                        ? QStringLiteral(" <strong>%1</strong>").arg(caption)
                        : QStringLiteral(" <a href=\"/monitor?%1&amp;list=%2\">%3</a>")
                              .arg(escaped(query), QString::number(list), caption);
        }
        html += QStringLiteral("</div>");
    }
    return html + QStringLiteral("</nav>");
}

QString listPage(const MonitorView& view, const history::DeviceHistory& device,
                 const QString& query, const QLocale& locale) {
    const cell::ListTable table =
        cell::ListTable::copyOf(device.archive, device.settings, view.list, locale);
    const auto rows = static_cast<int>(table.rowCount());
    // Rounds up, with at least one page: 250 rows give (250 + 99) / 100 = 3, and 0 rows give 0,
    // raised to 1. Without that 1 the upper bound of the clamp below would be -1, under its lower
    // bound.
    const int pages = std::max(1, (rows + MonitorView::RowsPerPage - 1) / MonitorView::RowsPerPage);
    // A page outside the list is moved to the nearest one: of 3 pages, 7 becomes 2 and -1 becomes
    // 0.
    const int page = std::clamp(view.page, 0, pages - 1);
    QString html = QStringLiteral("<h3>%1</h3><p>Записей: %2</p><table class=\"list\"><thead>")
                       .arg(escaped(table.title()), locale.toString(rows));
    html += tableRow(table.header(), QStringLiteral("th")) + QStringLiteral("</thead><tbody>");
    const int first = page * MonitorView::RowsPerPage;
    // The last page may be short: with 250 rows, page 2 runs from row 200 to 249.
    for (int row = first; row < std::min(rows, first + MonitorView::RowsPerPage); ++row)
        html += tableRow(table.row(static_cast<std::size_t>(row)), QStringLiteral("td"));
    html += QStringLiteral("</tbody></table>");
    if (pages > 1) {
        // Pages count from 0 in the code and from 1 in links and on screen, hence target + 1. The
        // text is inserted unescaped; the two calls below pass literals.
        const auto link = [&](int target, const QString& text) {
            return QStringLiteral("<a href=\"/monitor?%1&amp;list=%2&amp;page=%3\">%4</a>")
                .arg(escaped(query), QString::number(view.list), QString::number(target + 1), text);
        };
        html += QStringLiteral("<p class=\"pager\">");
        if (page > 0)
            html += link(page - 1, QStringLiteral("← назад")) + u' ';
        html +=
            QStringLiteral("стр. %1 из %2").arg(locale.toString(page + 1), locale.toString(pages));
        if (page + 1 < pages)
            html += u' ' + link(page + 1, QStringLiteral("вперёд →"));
        html += QStringLiteral("</p>");
    }
    return html;
}

} // namespace

// Both parts go in with one arg call: an encoded name can hold sequences such as %2F for a slash,
// and a second call would take the %2 in it for a placeholder.
QString monitorQuery(const QString& name, const Period& period) {
    return QStringLiteral("name=%1&%2").arg(urlComponent(name), period.query());
}

QString monitorPage(const MonitorView& view, const history::DeviceHistory& device,
                    const QLocale& locale, PageFrame frame) {
    frame.title = view.name;
    // The frame is a copy, so asking for the chart scripts here does not affect the caller's.
    frame.interactiveCharts = true;
    const QString query = monitorQuery(view.name, view.period);
    QString body = QStringLiteral("<h1>%1</h1>").arg(escaped(view.name));
    body += periodForm(view);
    body += QStringLiteral("<p>%1 — %2; чтений до конца периода: %3</p>")
                .arg(escaped(locale.toString(view.period.from, QLocale::ShortFormat)),
                     escaped(locale.toString(view.period.to, QLocale::ShortFormat)),
                     locale.toString(device.reads));
    body += downloads(query, view.list);
    body += charts(query);
    body += summaryTables(device, locale);
    body += QStringLiteral("<h2>Списки</h2>") + listChoice(view, query);
    body += listPage(view, device, query, locale);
    return htmlPage(frame, body);
}

} // namespace web
