/*
 * Prepares text for two places: HTML, in a single pass so that an ampersand it writes is not
 * escaped again, and URL queries.
 */
#include "HtmlText.h"

#include <QUrl>

namespace web {

QString escaped(const QString& text) {
    QString out;
    // Leaves an eighth more room for the longer references; the string still grows if that is too
    // little.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString urlComponent(const QString& text) {
    // Percent-encoding yields ASCII only, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace web
