#pragma once
// The frame of every page: the document head with the style sheet, the header with the way
// back to the fleet and the logout button, and the scripts a page asks for. No inline script
// or style: the Content-Security-Policy forbids them.

#include <QString>
#include <optional>

namespace web {

struct PageFrame {
    QString title;                  // plain text; escaped here
    std::optional<QString> user;    // shown with the logout button when logins are on
    bool interactiveCharts = false; // the dygraphs scripts
};

// body is HTML as it stands.
QString htmlPage(const PageFrame& frame, const QString& body);

// A page that only says what went wrong, for errors of a request.
QString messagePage(const QString& title, const QString& message);

} // namespace web
