/*
 * Turns the text of a fleet file into a list of monitors, stopping at the first thing it cannot
 * accept. Lines are taken in order: a header closes the monitor before it and opens a new one, and
 * the keys that follow fill that one until the next header or the end of the file. A monitor joins
 * the result only when it is closed and has both a port and an interval. Errors are worded at the
 * point of failure, given their line number, and passed up to the loader, which puts the path in
 * front. The interval reader and writer share one table of units.
 */
#include "FleetFile.h"
#include "Text.h"

#include "config/ConfigFormat.h"
#include "config/PortValueNames.h"
#include "data/RequestKindNames.h"
#include "files/FileInput.h"
#include "serial/NetworkPort.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <limits>

namespace fleet {

namespace {

using std::chrono::seconds;

// Largest first, and both users rely on it: parseInterval takes this order as the order the parts
// must come in, and intervalText divides by each size in turn.
constexpr std::pair<char, long long> units[] = {{'d', 86400}, {'h', 3600}, {'m', 60}, {'s', 1}};
// An interval or limit beyond this is a typing error rather than a plan.
constexpr long long maxIntervalSeconds = 366LL * 86400;

// Digits only, so a sign, a space or a decimal point is refused, as is an empty text. Twelve
// digits at most keep the conversion far from overflow; leading zeros count towards them. Both
// bounds are allowed values, and callers choose them to fit the type they narrow to.
std::optional<long long> wholeNumber(QStringView text, long long low, long long high) {
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const long long value = text.toLongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Serves one parse: the line counter, the names seen and the result start empty and are not reset.
// The bool methods return false only after Error has been set, so parse can hand it on unchanged.
class Parser {
public:
    std::optional<Fleet> parse(const QByteArray& content, QString& error);

private:
    bool fail(const QString& why) {
        // The number goes in first and the reason last, so a percent sign quoted from the file
        // within the reason is not taken for a placeholder.
        Error = Text::tr("line %1: %2").arg(LineNumber).arg(why);
        return false;
    }
    bool failKey(const QString& key, const QString& why) {
        return fail(QStringLiteral("%1: %2").arg(key, why));
    }
    bool line(const QString& text);
    bool section(const QString& text);
    bool value(const QString& key, const QString& text);
    bool finishSection();

    Fleet Result;
    // Empty before the first header and again once a section is finished; keys are accepted only
    // while it is set.
    std::optional<Monitor> Current;
    // Keys seen in the open section, in lower case, so that Port and port count as the same key.
    QSet<QString> CurrentKeys;
    QSet<QString> Names;
    int LineNumber = 0;
    QString Error;
};

std::optional<Fleet> Parser::parse(const QByteArray& content, QString& error) {
    const QList<QByteArray> lines = config::splitLines(content);
    for (const QByteArray& raw : lines) {
        ++LineNumber;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoding happens in this conversion to QString, so the error flag can be read only
        // afterwards.
        QString text = decoder.decode(raw);
        if (decoder.hasError()) {
            error = Text::tr("line %1: not UTF-8 text").arg(LineNumber);
            return std::nullopt;
        }
        // A byte order mark may lead the file.
        if (LineNumber == 1 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (!line(text.trimmed())) {
            error = Error;
            return std::nullopt;
        }
    }
    ++LineNumber;
    // No header follows the last section, so it is closed here; without this call the last monitor
    // would be lost.
    if (!finishSection()) {
        error = Error;
        return std::nullopt;
    }
    if (Result.monitors.empty()) {
        error = Text::tr("holds no monitor: add a section [NAME] with port and every");
        return std::nullopt;
    }
    return Result;
}

bool Parser::line(const QString& text) {
    if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u';'))
        return true;
    if (text.startsWith(u'['))
        return section(text);
    // The first equals sign divides the line, so a value may hold others.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return fail(Text::tr("expected [NAME], KEY = VALUE or a comment"));
    const QString key = text.first(equals).trimmed().toLower();
    if (key.isEmpty())
        return fail(Text::tr("a value without a key"));
    if (!Current)
        return failKey(key, Text::tr("comes before the first [NAME] section"));
    if (CurrentKeys.contains(key))
        return failKey(key, Text::tr("given twice for [%1]").arg(Current->name));
    CurrentKeys.insert(key);
    return value(key, text.sliced(equals + 1).trimmed());
}

// The previous section is closed before this name is looked at, so a port missing there is
// reported ahead of a fault in the new name. Names are compared with their case, unlike keys:
// [North] and [north] are two monitors.
bool Parser::section(const QString& text) {
    if (!text.endsWith(u']'))
        return fail(Text::tr("a section header ends with ]"));
    if (!finishSection())
        return false;
    const QString name = text.sliced(1, text.size() - 2).trimmed();
    if (name.isEmpty())
        return fail(Text::tr("a monitor needs a name: [NAME]"));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return fail(Text::tr("the name holds a control character"));
    if (Names.contains(name))
        return fail(Text::tr("the monitor [%1] is named twice").arg(name));
    Names.insert(name);
    Current = Monitor{};
    Current->name = name;
    Current->line = LineNumber;
    CurrentKeys.clear();
    return true;
}

// Needs an open section and a key already in lower case, both of which line() sees to. Each branch
// checks the text before storing it, and a key left out keeps the default of Monitor or, for the
// line settings, an empty optional.
bool Parser::value(const QString& key, const QString& text) {
    Monitor& monitor = *Current;
    LineSettings& settings = monitor.settings;
    if (key == u"port") {
        if (text.isEmpty())
            return failKey(key, Text::tr("expected a device path, COM1..COM4, "
                                         "tcp://HOST:PORT or rfc2217://HOST:PORT"));
        QString why;
        // The network address is parsed only to find mistakes early; the monitor keeps the text as
        // written.
        if (looksLikeNetworkPort(text) && !parseNetworkPort(text, why))
            return failKey(key, why);
        // Without a slash only the four COM names pass, in either case: /dev/ttyUSB0 is taken, a
        // bare ttyUSB0 is refused.
        if (!looksLikeNetworkPort(text) && !text.contains(u'/') &&
            !QStringList{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                         QStringLiteral("COM4")}
                 .contains(text, Qt::CaseInsensitive))
            return failKey(key, Text::tr("\"%1\" is not a device path, COM1..COM4, "
                                         "tcp://HOST:PORT or rfc2217://HOST:PORT")
                                    .arg(text));
        monitor.port = text;
    } else if (key == u"address") {
        const auto address = wholeNumber(text, 1, 255);
        if (!address)
            return failKey(key, Text::tr("\"%1\" is not an address 1..255").arg(text));
        monitor.address = uint8_t(*address);
    } else if (key == u"kinds") {
        // An empty list stands for the whole device, so the word all simply adds nothing.
        monitor.kinds.clear();
        if (text != u"all") {
            for (const QString& item : text.split(u',')) {
                const auto kind = requestKindNamed(item.trimmed());
                if (!kind)
                    return failKey(key, Text::tr("\"%1\": expected all, or a list of "
                                                 "settings, daily, dips, excursions, "
                                                 "excursion-values")
                                            .arg(item.trimmed()));
                // A repeated kind is dropped and the first place kept: "dips, daily, dips" gives
                // dips, then daily.
                if (std::find(monitor.kinds.begin(), monitor.kinds.end(), *kind) ==
                    monitor.kinds.end())
                    monitor.kinds.push_back(*kind);
            }
        }
    } else if (key == u"every" || key == u"time-limit") {
        // Zero is refused here, which lets finishSection take a zero interval to mean that the key
        // was never given.
        const auto interval = parseInterval(text);
        if (!interval)
            return failKey(key, Text::tr("\"%1\": expected a time such as 1d, 12h, 30m or "
                                         "90s (at most 366d)")
                                    .arg(text));
        (key == u"every" ? monitor.every : monitor.timeLimit) = *interval;
    } else if (key == u"retries") {
        const auto retries = wholeNumber(text, 0, 10);
        if (!retries)
            return failKey(key, Text::tr("\"%1\": expected 0..10").arg(text));
        monitor.retries = int(*retries);
    } else if (key == u"baud") {
        const auto baud = wholeNumber(text, 1, 100000000);
        if (!baud)
            return failKey(key, Text::tr("\"%1\" is not a rate in baud").arg(text));
        settings.baud = uint32_t(*baud);
    } else if (key == u"parity") {
        settings.parity = config::parityNamed(text);
        if (!settings.parity)
            return failKey(key,
                           Text::tr("\"%1\": expected none, odd, even, mark or space").arg(text));
    } else if (key == u"stop-bits") {
        settings.stopBits = config::stopBitsNamed(text);
        if (!settings.stopBits)
            return failKey(key, Text::tr("\"%1\": expected 1, 1.5 or 2").arg(text));
    } else if (key == u"line-control") {
        const auto mode = wholeNumber(text, 0, 4);
        if (!mode)
            return failKey(key, Text::tr("\"%1\": expected 0..4").arg(text));
        settings.lineControl = uint8_t(*mode);
    } else if (key == u"wait-ms") {
        const auto ms = wholeNumber(text, 1, 65535);
        if (!ms)
            return failKey(key, Text::tr("\"%1\": expected 1..65535").arg(text));
        settings.waitMs = uint16_t(*ms);
    } else {
        return failKey(key, Text::tr("unknown key; known: port, address, kinds, every, "
                                     "time-limit, retries, baud, parity, stop-bits, "
                                     "line-control, wait-ms"));
    }
    return true;
}

// Called at every header and once at the end of the file; with no section open there is nothing to
// do. The monitor is added to the result only after both required keys are found.
bool Parser::finishSection() {
    if (!Current)
        return true;
    const Monitor monitor = *Current;
    Current.reset();
    const int at = LineNumber;
    // A missing key has no line of its own, so the error points at the section's header. The
    // reading position is put back only on success, since a failure ends the parse.
    LineNumber = monitor.line;
    if (monitor.port.isEmpty())
        return fail(Text::tr("[%1] names no port (port = ...)").arg(monitor.name));
    if (monitor.every.count() == 0)
        return fail(Text::tr("[%1] says not how often (every = 1d, 12h, ...)").arg(monitor.name));
    LineNumber = at;
    Result.monitors.push_back(monitor);
    return true;
}

} // namespace

std::optional<Fleet> parseFleet(const QByteArray& content, QString& error) {
    return Parser().parse(content, error);
}

std::optional<Fleet> loadFleet(const QString& path, QString& error) {
    const files::ReadResult file = files::readFile(path, MaxFleetFileBytes);
    if (file.status != files::ReadStatus::Read) {
        error = QStringLiteral("%1: %2").arg(path, file.reason);
        return std::nullopt;
    }
    // The parser's message already starts with its line, so the path and a colon are enough to
    // complete it.
    auto fleet = parseFleet(file.bytes, error);
    if (!fleet)
        error = path + u':' + error;
    return fleet;
}

// Reads pairs of a number and a unit letter, each unit smaller than the one before. For "1d12h"
// the total goes 86400, then 86400 + 43200 = 129600 seconds. "12h1d" fails because the search for
// d starts after h, and "1d1d" fails in the same way.
std::optional<seconds> parseInterval(QStringView text) {
    long long total = 0;
    qsizetype at = 0;
    std::size_t nextUnit = 0; // units in falling order, each once
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        // Refuses a letter without a number before it, and a number without a letter after it,
        // such as "90".
        if (end == at || end == text.size())
            return std::nullopt;
        const auto number = wholeNumber(text.sliced(at, end - at), 0, maxIntervalSeconds);
        std::size_t unit = nextUnit;
        while (unit < std::size(units) && text[end] != QLatin1Char(units[unit].first))
            ++unit;
        if (!number || unit == std::size(units))
            return std::nullopt;
        total += *number * units[unit].second;
        // Checked after every part, so the total stays small: one number is at most 31622400, and
        // even as days that is far within the range of long long.
        if (total > maxIntervalSeconds)
            return std::nullopt;
        nextUnit = unit + 1;
        at = end + 1;
    }
    if (total == 0)
        return std::nullopt;
    return seconds(total);
}

// Takes out the largest unit first and carries the remainder down: 129600 gives 1d with 43200
// left, then 12h. Units that come to zero are left out, so 90 seconds reads "1m30s". Zero gives
// "0s", a text that parseInterval does not accept.
QString intervalText(seconds interval) {
    long long left = interval.count();
    QString text;
    for (const auto& [letter, size] : units) {
        if (left >= size) {
            text += QString::number(left / size) + QLatin1Char(letter);
            left %= size;
        }
    }
    return text.isEmpty() ? QStringLiteral("0s") : text;
}

} // namespace fleet
