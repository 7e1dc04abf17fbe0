#pragma once
// Text into HTML: device names and every other text of the history are user data, so nothing
// reaches a page without going through here.

#include <QString>

namespace web {

// For element content and for attribute values in double quotes: & < > " ' as references.
QString escaped(const QString& text);

// A query value as a URL component (RFC 3986 unreserved characters stay as they are).
QString urlComponent(const QString& text);

} // namespace web
