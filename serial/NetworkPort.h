#pragma once
// A port behind a serial-to-Ethernet converter, named where a device path would stand:
// tcp://HOST:PORT carries the bytes as they are, rfc2217://HOST:PORT speaks telnet with the
// COM-PORT option so that the line settings reach the converter's serial port.

#include <QString>
#include <cstdint>
#include <optional>

struct NetworkPort {
    enum class Protocol { RawTcp, Rfc2217 };
    Protocol protocol = Protocol::RawTcp;
    QString host; // a name or an address; an IPv6 address without its brackets
    uint16_t port = 0;

    QString schemeName() const;
    // "tcp://host:port", as the operator writes it.
    QString text() const;
};

// True for any name of the form SCHEME://..., which is never a device path.
bool looksLikeNetworkPort(const QString& name);
// The port a name describes; nothing, with the reason in error (without the name), for a name that
// looks like a network port but is not a valid one (an unknown scheme, no host, a port
// outside 1..65535).
std::optional<NetworkPort> parseNetworkPort(const QString& name, QString& error);
