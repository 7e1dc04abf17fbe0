#pragma once
// The fleet file: the monitors that the collector reads on its own, one section a monitor,
// INI as Config.ini is, in UTF-8, with whole-line comments (# or ;):
//
//   [ПС Северная]            the name the history keeps the monitor's reads under
//   port = rfc2217://10.0.0.7:4001
//   address = 3
//   every = 1d
//
// Errors name the line and the key; a key the collector does not know is an error.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace fleet {

// The settings of the monitor's line where they differ from Config.ini's.
struct LineSettings {
    std::optional<uint32_t> baud;
    std::optional<uint8_t> parity;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::optional<uint8_t> stopBits; // 0 one, 1 one and a half, 2 two
    std::optional<uint8_t> lineControl;
    std::optional<uint16_t> waitMs;

    bool operator==(const LineSettings&) const = default;
};

struct Monitor {
    QString name;
    int line = 0; // of its section header, for messages
    QString port; // a device path, COM1..COM4, tcp://HOST:PORT or rfc2217://HOST:PORT
    uint8_t address = 1;
    std::vector<uint8_t> kinds; // request kinds in the order read; empty for the whole device
    std::chrono::seconds every{0};
    // The whole of one collection of the monitor, all its tries, ends after this.
    std::chrono::seconds timeLimit{std::chrono::minutes(10)};
    int retries = 2; // tries after a failed one, within the same run
    LineSettings settings;

    bool operator==(const Monitor&) const = default;
};

struct Fleet {
    std::vector<Monitor> monitors;
};

// Where the package installs the fleet file, and where collect, history --status and the web
// view look for it when none is named.
inline constexpr QLatin1StringView DefaultFleetFile{"/etc/ro-zidave/fleet.ini"};

// The largest fleet file read: far more than any fleet needs.
constexpr qint64 MaxFleetFileBytes = qint64{1024} * 1024;

// "line N: KEY: reason" (or "line N: reason") in error when the content is refused.
std::optional<Fleet> parseFleet(const QByteArray& content, QString& error);
// The file, read by the program's bounded reader; the path leads every error.
std::optional<Fleet> loadFleet(const QString& path, QString& error);

// "1d", "12h", "30m", "90s", or a sum such as "1d12h"; nothing for anything else or zero.
std::optional<std::chrono::seconds> parseInterval(QStringView text);
// The shortest text of an interval in those units: "1d12h".
QString intervalText(std::chrono::seconds interval);

} // namespace fleet
