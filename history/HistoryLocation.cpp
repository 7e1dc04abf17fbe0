#include "HistoryLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace history {

namespace {

const QString scheme = QStringLiteral("postgresql");

bool looksLikeUrl(const QString& text) {
    return text.startsWith(scheme + QStringLiteral("://")) ||
           text.startsWith(QStringLiteral("postgres://"));
}

std::optional<Location> parseUrl(const QString& text, QString& error) {
    // QUrl would take "%2Ftmp%2Fsock" as a host name and refuse it; split by hand.
    const qsizetype afterScheme = text.indexOf(QStringLiteral("://")) + 3;
    const qsizetype slash = text.indexOf(u'/', afterScheme);
    const QString authority = text.mid(afterScheme, slash < 0 ? -1 : slash - afterScheme);
    const QString path = slash < 0 ? QString() : text.mid(slash + 1);
    Location location;
    location.engine = Location::Postgres;
    QString hostPort = authority;
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        if (userInfo.contains(u':')) {
            error = QStringLiteral("the database URL takes no password: give it in PGPASSWORD "
                                   "or ~/.pgpass");
            return std::nullopt;
        }
        location.user = QUrl::fromPercentEncoding(userInfo.toUtf8());
        hostPort = authority.mid(at + 1);
    }
    if (const qsizetype colon = hostPort.lastIndexOf(u':');
        colon >= 0 && !hostPort.endsWith(u']')) {
        bool ok = false;
        location.port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || location.port < 1 || location.port > 65535) {
            error = QStringLiteral("%1: the port must be 1..65535").arg(text);
            return std::nullopt;
        }
        hostPort = hostPort.left(colon);
    }
    location.host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    if (location.host.startsWith(u'[') && location.host.endsWith(u']'))
        location.host = location.host.mid(1, location.host.size() - 2);
    location.database = QUrl::fromPercentEncoding(path.toUtf8());
    if (location.host.isEmpty() || location.database.isEmpty() ||
        location.database.contains(u'/') || location.database.contains(u'?')) {
        error = QStringLiteral("%1: expected postgresql://USER@HOST[:PORT]/NAME").arg(text);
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
    text += host.contains(u'/') ? QString::fromUtf8(QUrl::toPercentEncoding(host)) : host;
    if (port != 0)
        text += u':' + QString::number(port);
    return text + u'/' + database;
}

QString defaultLocationText() {
    const QString fromEnvironment = qEnvironmentVariable("ZIDAVE_HISTORY_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/ro-zidave/history.sqlite");
}

std::optional<Location> parseLocation(const QString& text, QString& error) {
    const QString given = text.isEmpty() ? defaultLocationText() : text;
    if (looksLikeUrl(given))
        return parseUrl(given, error);
    if (given.contains(QStringLiteral("://"))) {
        error = QStringLiteral("%1: only postgresql:// URLs or SQLite files").arg(given);
        return std::nullopt;
    }
    Location location;
    location.file = given;
    return location;
}

} // namespace history
