/*
 * Turns the text that names a history into a Location, and a Location back into text for messages.
 * parseLocation fills in the default for an empty text and then decides by the scheme: PostgreSQL
 * URLs go to parseUrl, other URLs are refused, and a text without "://" is taken as a file name.
 * Refusals return nullopt with the reason in error, and a URL repeated there first passes through
 * withoutUserInfo.
 */
#include "HistoryLocation.h"
#include "Text.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

namespace history {

namespace {

const QString scheme = QStringLiteral("postgresql");
const QString schemeEnd = QStringLiteral("://");

// The scheme of a URL, in lower case; empty for a file name.
QString schemeOf(const QString& text) {
    const qsizetype end = text.indexOf(schemeEnd);
    return end < 0 ? QString() : text.left(end).toLower();
}

// A URL as it may be repeated in a message: without the user and password, up to the last
// '@' (a password may hold '/' too).
QString withoutUserInfo(const QString& text) {
    const qsizetype afterScheme = text.indexOf(schemeEnd) + schemeEnd.size();
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < afterScheme)
        return text;
    return text.left(afterScheme) + text.mid(at + 1);
}

// 1..65535 in plain digits: no sign, no spaces.
std::optional<int> portNumber(const QString& text) {
    // Five digits at most keep toInt far from overflow; 0 and 65536 get through here and fail the
    // range check.
    if (text.isEmpty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<Location> parseUrl(const QString& text, QString& error) {
    // QUrl would take "%2Ftmp%2Fsock" as a host name and refuse it; split by hand.
    const qsizetype afterScheme = text.indexOf(schemeEnd) + schemeEnd.size();
    // The first '/' ends the authority, so a socket folder must come encoded: %2Ftmp stays whole
    // here and is decoded to /tmp later.
    const qsizetype slash = text.indexOf(u'/', afterScheme);
    const QString authority = text.mid(afterScheme, slash < 0 ? -1 : slash - afterScheme);
    const QString path = slash < 0 ? QString() : text.mid(slash + 1);
    Location location;
    location.engine = Location::Postgres;
    QString hostPort = authority;
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        // Looked for before decoding, so a user name may still hold a colon as %3A. The message
        // leaves the URL out.
        if (userInfo.contains(u':')) {
            error = Text::tr("the database URL takes no password: give it in PGPASSWORD "
                             "or ~/.pgpass");
            return std::nullopt;
        }
        location.user = QUrl::fromPercentEncoding(userInfo.toUtf8());
        hostPort = authority.mid(at + 1);
    }
    // A text ending in ']' is a bracketed address without a port, whose colons are its own: [::1]
    // has none, [::1]:5433 has port 5433.
    if (const qsizetype colon = hostPort.lastIndexOf(u':');
        colon >= 0 && !hostPort.endsWith(u']')) {
        const auto port = portNumber(hostPort.mid(colon + 1));
        if (!port) {
            error = Text::tr("%1: the port must be 1..65535").arg(withoutUserInfo(text));
            return std::nullopt;
        }
        location.port = *port;
        hostPort = hostPort.left(colon);
    }
    location.host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    if (location.host.startsWith(u'[') && location.host.endsWith(u']'))
        location.host = location.host.mid(1, location.host.size() - 2);
    location.database = QUrl::fromPercentEncoding(path.toUtf8());
    // Checked after decoding, so %2F or %3F in the name is refused as well, and so are URL
    // parameters after a '?'.
    if (location.host.isEmpty() || location.database.isEmpty() ||
        location.database.contains(u'/') || location.database.contains(u'?')) {
        error =
            Text::tr("%1: expected postgresql://USER@HOST[:PORT]/NAME").arg(withoutUserInfo(text));
        return std::nullopt;
    }
    return location;
}

} // namespace

QString Location::display() const {
    if (engine == Sqlite)
        return file;
    QString text = scheme + QStringLiteral("://");
    if (!user.isEmpty())
        text += user + u'@';
    // A socket folder is encoded again, or its slashes would read as the start of the database
    // name.
    text += host.contains(u'/') ? QString::fromUtf8(QUrl::toPercentEncoding(host)) : host;
    if (port != 0)
        text += u':' + QString::number(port);
    return text + u'/' + database;
}

QString defaultLocationText() {
    QString fromEnvironment = qEnvironmentVariable("ZIDAVE_HISTORY_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, or the history's place would change with the working
    // directory.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/ro-zidave/history.sqlite");
}

std::optional<Location> parseLocation(const QString& text, QString& error) {
    const QString given = text.isEmpty() ? defaultLocationText() : text;
    const QString urlScheme = schemeOf(given);
    if (urlScheme == scheme || urlScheme == u"postgres")
        return parseUrl(given, error);
    if (given.contains(schemeEnd)) {
        error = Text::tr("%1: only postgresql:// URLs or SQLite files").arg(withoutUserInfo(given));
        return std::nullopt;
    }
    Location location;
    location.file = given;
    return location;
}

} // namespace history
