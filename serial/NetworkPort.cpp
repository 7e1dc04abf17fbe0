#include "NetworkPort.h"

namespace {

constexpr QStringView schemeMark = u"://";

} // namespace

QString NetworkPort::schemeName() const {
    return protocol == Protocol::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp");
}

QString NetworkPort::text() const {
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1://%2:%3").arg(schemeName(), shownHost).arg(port);
}

bool looksLikeNetworkPort(const QString& name) {
    const qsizetype mark = name.indexOf(schemeMark);
    if (mark <= 0)
        return false;
    for (const QChar c : QStringView(name).first(mark))
        if (!c.isLetterOrNumber() && c != u'+' && c != u'-' && c != u'.')
            return false;
    return true;
}

std::optional<NetworkPort> parseNetworkPort(const QString& name, QString& error) {
    const auto fail = [&](const QString& why) {
        error = why;
        return std::nullopt;
    };
    if (!looksLikeNetworkPort(name))
        return fail(QStringLiteral("expected tcp://HOST:PORT or rfc2217://HOST:PORT"));
    const qsizetype mark = name.indexOf(schemeMark);
    const QString scheme = name.first(mark).toLower();
    NetworkPort port;
    if (scheme == u"tcp")
        port.protocol = NetworkPort::Protocol::RawTcp;
    else if (scheme == u"rfc2217")
        port.protocol = NetworkPort::Protocol::Rfc2217;
    else
        return fail(QStringLiteral("unknown scheme \"%1\": expected tcp or rfc2217").arg(scheme));
    QString rest = name.sliced(mark + schemeMark.size());
    if (rest.endsWith(u'/'))
        rest.chop(1);
    // The last colon is taken because an IPv6 host has its own: [::1]:4001 splits into [::1] and
    // 4001.
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon < 0)
        return fail(QStringLiteral("the port number is missing (HOST:PORT)"));
    QString host = rest.first(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.sliced(1, host.size() - 2);
    else if (host.contains(u':'))
        return fail(QStringLiteral("an IPv6 address goes in brackets: [ADDRESS]:PORT"));
    if (host.isEmpty())
        return fail(QStringLiteral("the host is missing"));
    for (const QChar c : host)
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'[' || c == u']')
            return fail(QStringLiteral("\"%1\" is not a host name or address").arg(host));
    bool ok = false;
    const uint number = rest.sliced(colon + 1).toUInt(&ok);
    // toUInt accepts a leading plus, so that is refused separately. The range is checked before
    // the cast to 16 bits, which would turn 65537 into 1.
    if (!ok || number == 0 || number > 65535 || rest.sliced(colon + 1).startsWith(u'+'))
        return fail(QStringLiteral("the port must be a number from 1 to 65535"));
    port.host = host;
    port.port = uint16_t(number);
    return port;
}
