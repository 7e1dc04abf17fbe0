/*
 * Turns the text of Config.ini into a Settings value and back, and carries Settings to and from a
 * TComDriver. Loading reads the whole file, splits it into lines, looks each key up by name and
 * applies the result to the driver; saving takes the driver's values, builds the complete text
 * anew and replaces the file. Missing or malformed numbers keep the defaults of Settings, so a
 * damaged line costs just its own value. The path is chosen separately, beside the executable or
 * in the user's configuration folder.
 */
#include "ConfigFile.h"

#include "ComDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace config {
namespace {

const QString FileName = QStringLiteral("Config.ini");
const QString FallbackFolder = QStringLiteral("ro-zidave");

// These spellings are the file format: with one changed, the value in an existing file is no
// longer found and its default is used.
constexpr QByteArrayView KeyPortNumber = "PortNomber";
constexpr QByteArrayView KeyPortBaud = "PortBaud";
constexpr QByteArrayView KeyStopBits = "PortStopBit";
constexpr QByteArrayView KeyParity = "PortParity";
constexpr QByteArrayView KeyLineControl = "TransmitControl";
constexpr QByteArrayView KeyWaitTime = "WaitTime";
constexpr QByteArrayView MappingPrefix = "COM";
constexpr int MappablePorts = 256;

const QByteArray Rule(29, '-');

QByteArray windows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// The three Cyrillic header lines, encoded once.
struct HeaderLines {
    QByteArray title = windows1251(QStringLiteral("Файл настроек конфигуратора"));
    QByteArray portSection = windows1251(QStringLiteral("Настройки порта"));
    QByteArray programSection = windows1251(QStringLiteral("Настройки программы"));
};

const HeaderLines& headerLines() {
    static const HeaderLines lines;
    return lines;
}

// Touches ASCII letters alone, whatever the locale, so the bytes of Cyrillic text pass unchanged.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

int digitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    // Also turns away letters in base 10: 'a' gives 10, which is not below 10. A character that is
    // no digit at all keeps its -1.
    return digit < base ? digit : -1;
}

// The port index of a mapping line's name "COM1".."COM256" (any case, no leading zero).
std::optional<uint8_t> mappedPort(QByteArrayView name) {
    // The name must be longer than the prefix, so digits[0] below exists.
    if (name.size() > MappingPrefix.size() &&
        equalsIgnoringCase(name.first(MappingPrefix.size()), MappingPrefix)) {
        const QByteArrayView digits = name.sliced(MappingPrefix.size());
        // Three digits at most keep number below 1000, so it cannot overflow.
        if (digits.size() > 3 || digits[0] == '0')
            return std::nullopt;
        int number = 0;
        for (char c : digits) {
            const int digit = digitValue(c, 10);
            if (digit < 0)
                return std::nullopt;
            number = number * 10 + digit;
        }
        // COM1 gives 0 and COM256 gives 255, the whole range of uint8_t; COM257 is refused here,
        // before the cast could wrap it to 0.
        if (number >= 1 && number <= MappablePorts)
            return uint8_t(number - 1);
    }
    return std::nullopt;
}

std::map<uint8_t, QString> parseMappings(const QList<QByteArray>& lines) {
    // Empty values are kept in this first pass so that the first line for a port decides, as in
    // findValue: "COM1=" followed by "COM1=/dev/ttyS4" leaves port 0 without a mapping.
    std::map<uint8_t, QByteArray> firstValues;
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        if (const auto port = mappedPort(QByteArrayView(line).first(equals)))
            firstValues.emplace(*port, line.mid(equals + 1));
    }
    std::map<uint8_t, QString> mappings;
    for (const auto& [port, path] : firstValues)
        if (!path.isEmpty())
            mappings.emplace(port, QString::fromUtf8(path));
    return mappings;
}

// A path with a line end would split into lines of its own and could pose as a setting.
bool fitsOnOneLine(const QByteArray& path) {
    return !path.contains('\r') && !path.contains('\n');
}

bool isWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
#ifdef Q_OS_UNIX
    // The effective user is the one that will create the file.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
#else
    return info.isWritable();
#endif
}

// The folder the programs are installed into (/usr/bin) takes no Config.ini, even where root
// could write it: it belongs to the package manager.
bool isInstallFolder(const QString& folder) {
    const QString installFolder =
        QFileInfo(QStringLiteral(ZIDAVE_INSTALL_BINDIR)).canonicalFilePath();
    // Canonical paths see through symbolic links. They are empty for a path that does not exist,
    // and the first test keeps two such paths from counting as equal.
    return !installFolder.isEmpty() && QFileInfo(folder).canonicalFilePath() == installFolder;
}

} // namespace

// Takes CR LF, a lone LF and a lone CR as line ends, and keeps empty lines: "a\r\n\nb" gives "a",
// "" and "b".
QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(content.mid(start, i - start));
        // Skips the LF of a pair, which would otherwise add an empty line.
        if (c == '\r' && i + 1 < size && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is still a line; a file that ends with a line end gets no extra
    // empty one.
    if (start < size)
        lines.append(content.mid(start));
    return lines;
}

// The first matching line wins. The name is everything before the first '=', spaces included, so
// "WaitTime =500" is not found; the value may itself contain '='.
std::optional<QByteArray> findValue(const QList<QByteArray>& lines, QByteArrayView key) {
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0 && equalsIgnoringCase(QByteArrayView(line).first(equals), key))
            return line.mid(equals + 1);
    }
    return std::nullopt;
}

// Accepts leading spaces, one sign, then decimal digits or hexadecimal ones after "$", "x" or
// "0x": "-$10" gives -16. Anything after the digits, even a space, makes the whole value invalid.
std::optional<int32_t> parseInteger(QByteArrayView value) {
    qsizetype i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < value.size() && (value[i] == '$' || value[i] == 'x' || value[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < value.size() && value[i] == '0' &&
               (value[i + 1] == 'x' || value[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the sign or prefix, as in "", "-" or "0x".
    if (i == value.size())
        return std::nullopt;
    constexpr int64_t limit = int64_t(1) << 31; // the magnitude of the most negative value
    int64_t magnitude = 0;
    for (; i < value.size(); ++i) {
        const int digit = digitValue(value[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the value
        // is. Hexadecimal gets no wrap to negative: "$FFFFFFFF" is refused.
        if (magnitude > limit)
            return std::nullopt;
    }
    // 2147483648 fits with a minus sign only.
    if (!negative && magnitude == limit)
        return std::nullopt;
    return int32_t(negative ? -magnitude : magnitude);
}

Settings parse(const QByteArray& content) {
    const QList<QByteArray> lines = splitLines(content);
    // A key that is absent and one whose value does not parse are treated alike: both give the
    // fallback, which is the default already in settings.
    const auto number = [&lines](QByteArrayView key, int32_t fallback) {
        const std::optional<QByteArray> value = findValue(lines, key);
        return value ? parseInteger(*value).value_or(fallback) : fallback;
    };
    Settings settings;
    // The casts here and below keep the low bits: 257 becomes 1 in an 8-bit field, and a WaitTime
    // of 70000 becomes 4464.
    settings.portNumber = uint8_t(number(KeyPortNumber, settings.portNumber));
    settings.baudIndex = uint8_t(number(KeyPortBaud, settings.baudIndex));
    settings.stopBits = uint8_t(number(KeyStopBits, settings.stopBits));
    settings.parity = uint8_t(number(KeyParity, settings.parity));
    settings.lineControl = uint8_t(number(KeyLineControl, settings.lineControl));
    settings.waitTime = uint16_t(number(KeyWaitTime, settings.waitTime));
    settings.mappings = parseMappings(lines);
    return settings;
}

QByteArray image(const Settings& settings) {
    const HeaderLines& header = headerLines();
    const auto setting = [](QByteArrayView key, unsigned value) {
        return key.toByteArray() + '=' + QByteArray::number(value);
    };
    // The titles, rules and the blank line hold no '=', so reading passes over them. Settings are
    // found by name, so their order matters to a human reader alone.
    QList<QByteArray> lines{header.title,
                            header.portSection,
                            Rule,
                            setting(KeyPortNumber, settings.portNumber),
                            setting(KeyPortBaud, settings.baudIndex),
                            setting(KeyParity, settings.parity),
                            setting(KeyStopBits, settings.stopBits),
                            setting(KeyLineControl, settings.lineControl),
                            setting(KeyWaitTime, settings.waitTime),
                            QByteArray(),
                            header.programSection,
                            Rule};
    // The map yields ports in rising order. port + 1 is computed as int, so port 255 is written as
    // COM256.
    for (const auto& [port, path] : settings.mappings) {
        const QByteArray encodedPath = path.toUtf8();
        if (!encodedPath.isEmpty() && fitsOnOneLine(encodedPath))
            lines.append(MappingPrefix.toByteArray() + QByteArray::number(port + 1) + '=' +
                         encodedPath);
    }
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

Settings settingsOf(const TComDriver& driver) {
    Settings settings;
    settings.portNumber = driver.PortNumber;
    // A rate outside BaudTable has no index and is saved as FallbackBaudIndex, 9600 baud.
    settings.baudIndex = driver.GetBaudIndex();
    settings.stopBits = driver.PortConfig.dcb.StopBits;
    settings.parity = driver.PortConfig.dcb.Parity;
    settings.lineControl = driver.LineControl;
    settings.waitTime = driver.WaitTime;
    settings.mappings = driver.PortMappings();
    return settings;
}

// Call it while the driver is idle, as its setters require. Mappings are added to those the driver
// has: a port that settings does not name keeps its earlier path.
void applyTo(const Settings& settings, TComDriver& driver) {
    // Before SetPortNumber, which reopens an open port on the new number's device.
    for (const auto& [port, path] : settings.mappings)
        driver.SetPortMapping(port, path);
    driver.SetPortNumber(settings.portNumber);
    // An index past the end of BaudTable, 15 or more, leaves the driver's rate as it was.
    driver.SetBaudIndex(settings.baudIndex);
    driver.PortConfig.dcb.StopBits = settings.stopBits;
    // With the port closed the new values just wait in PortConfig, and OpenPort passes them to the
    // line.
    if (driver.Handle)
        driver.SetCommState();
    driver.PortConfig.dcb.Parity = settings.parity;
    if (driver.Handle)
        driver.SetCommState();
    driver.LineControl = settings.lineControl;
    driver.WaitTime = settings.waitTime;
}

void apply(const QByteArray& content, TComDriver& driver) {
    applyTo(parse(content), driver);
}

QByteArray image(const TComDriver& driver) {
    return image(settingsOf(driver));
}

QString configFilePath(const QString& executableDir) {
    const QString besideExecutable = QDir(executableDir).filePath(FileName);
    // An existing file beside the executable is chosen even if the folder is read-only; without
    // one the folder must be writable, so that a later save can create it.
    if (!isInstallFolder(executableDir) &&
        (QFileInfo::exists(besideExecutable) || isWritableFolder(executableDir)))
        return besideExecutable;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(FallbackFolder + QLatin1Char('/') + FileName);
}

// The driver is changed only when the outcome is Loaded, and reason is set only for Unreadable.
LoadOutcome load(const QString& path, TComDriver& driver, QString& reason) {
    if (!QFileInfo::exists(path))
        return LoadOutcome::NoFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return LoadOutcome::Unreadable;
    }
    const QByteArray content = file.readAll();
    // readAll returns what it got before a failure, so without this test half a file would be
    // applied and the rest reset to defaults.
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return LoadOutcome::Unreadable;
    }
    apply(content, driver);
    return LoadOutcome::Loaded;
}

bool save(const QString& path, const TComDriver& driver, QString& reason) {
    // The fallback folder may not exist yet; a failure here shows when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Normally writes a temporary file that commit() renames over the old one, so a failed save
    // leaves the previous settings in place.
    QSaveFile file(path);
    // A Config.ini that stays beside the executable in a folder we may not create files in.
    file.setDirectWriteFallback(true);
    // The order matters: each step runs only if the one before succeeded, and commit() also
    // reports write errors that were held back until then.
    if (!file.open(QIODevice::WriteOnly) || file.write(image(driver)) < 0 || !file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace config
