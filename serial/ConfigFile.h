#pragma once
// Config.ini: the six port parameters (and the operator's device mappings) kept across runs.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

class TComDriver;

namespace config {

// Where Config.ini lives: next to the executable when a Config.ini is there or that folder is
// writable, else $XDG_CONFIG_HOME/ro-zidave/Config.ini, else ~/.config/ro-zidave/Config.ini.
// The installed programs (in the build's install bindir) always use the second place.
QString configFilePath(const QString& executableDir);

enum class LoadOutcome { NoFile, Loaded, Unreadable };

// Reads the file into the driver. Unreadable leaves the driver as it was and puts the
// system's reason into reason.
LoadOutcome load(const QString& path, TComDriver& driver, QString& reason);
// Applies the text of a Config.ini to the driver, as load does.
void apply(const QByteArray& content, TComDriver& driver);

// The file's bytes for the driver's values of this moment.
QByteArray image(const TComDriver& driver);
// Writes image() to path; false with the system's reason on failure.
bool save(const QString& path, const TComDriver& driver, QString& reason);

// What a file holds, each value already narrowed to the width of its driver field. The
// member defaults are the values for a key that is missing or not an integer.
struct Settings {
    uint8_t portNumber = 0;
    uint8_t baudIndex = 11;
    uint8_t stopBits = 0;
    uint8_t parity = 2;
    uint8_t lineControl = 2;
    uint16_t waitTime = 500;
    // Port index (0 is COM1) to device path, only for the ports the operator mapped.
    std::map<uint8_t, QString> mappings;

    bool operator==(const Settings&) const = default;
};

// Lines end at CR LF, CR or LF; a last line without an end counts.
QList<QByteArray> splitLines(const QByteArray& content);
// The text after the first "=" of the first line whose name (the text before that "=")
// equals key without regard to case; nothing when no line has that name.
std::optional<QByteArray> findValue(const QList<QByteArray>& lines, QByteArrayView key);
// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after "$",
// "x" or "0x"; nothing else. Nothing for any other text or a number beyond 32-bit signed.
std::optional<int32_t> parseInteger(QByteArrayView value);

Settings parse(const QByteArray& content);
QByteArray image(const Settings& settings);

Settings settingsOf(const TComDriver& driver);
// The order matters when the port is open: each change of the line settings reaches it.
void applyTo(const Settings& settings, TComDriver& driver);

} // namespace config
