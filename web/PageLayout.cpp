/*
 * Wraps a page body in the document head and header, and makes error pages the same way. The title
 * and user name are escaped here, but the body goes in unchanged, so callers must escape their
 * data first.
 */
#include "PageLayout.h"

#include "HtmlText.h"

namespace web {

QString htmlPage(const PageFrame& frame, const QString& body) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\">"
                       "<title>%1 — RO Zidave</title>"
                       "<link rel=\"stylesheet\" href=\"/static/zidave.css\">")
            .arg(escaped(frame.title));
    // Deferred scripts run in this order once the document is parsed, so the last one finds both
    // the library and the figures.
    if (frame.interactiveCharts)
        html += QStringLiteral("<link rel=\"stylesheet\" href=\"/static/dygraph.css\">"
                               "<script src=\"/static/dygraph.js\" defer></script>"
                               "<script src=\"/static/zidave-chart.js\" defer></script>");
    html += QStringLiteral("</head><body><header><a href=\"/\">Приборы</a>");
    if (frame.user)
        html += QStringLiteral("<form method=\"post\" action=\"/logout\"><span>%1</span> "
                               "<button type=\"submit\">Выйти</button></form>")
                    .arg(escaped(*frame.user));
    // The body is joined rather than filled into a pattern, which leaves percent signs in its
    // links alone.
    html += QStringLiteral("</header><main>") + body + QStringLiteral("</main></body></html>\n");
    return html;
}

// Passes no user, so a message page has no logout button.
QString messagePage(const QString& title, const QString& message) {
    return htmlPage({title, std::nullopt, false},
                    QStringLiteral("<h1>%1</h1><p>%2</p>").arg(escaped(title), escaped(message)));
}

} // namespace web
