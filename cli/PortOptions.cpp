/*
 * Turns the port options of a command line into a PortOptions whose unset fields mean "not given",
 * so that setUpPort leaves those settings as configured. parsePortOptions takes one option at a
 * time and stops at the first bad value, with the reason in error. portOptionSpecs gives the same
 * names to the argument parsing, so a new option needs an entry in both.
 */
#include "PortOptions.h"

#include "Numbers.h"
#include "Text.h"

#include "config/PortValueNames.h"
#include "serial/NetworkPort.h"

#include <QRegularExpression>

namespace cli {

namespace {

// Always returns false, so that parsePort can refuse in one statement; the other callers ignore
// the result and return nullopt.
bool invalid(QString& error, const QString& option, const QString& value, const QString& allowed) {
    error = Text::tr("%1 %2: expected %3").arg(option, value, allowed);
    return false;
}

// Sets either portNumber or devicePath, never both. A COM name in any letter case becomes a number
// counted from 0, so com2 gives 1.
bool parsePort(const QString& text, PortOptions& options, QString& error) {
    static const QRegularExpression comName(QStringLiteral("^COM([1-4])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(text);
    if (match.hasMatch()) {
        options.portNumber = static_cast<uint8_t>(match.captured(1).toInt() - 1);
        return true;
    }
    if (looksLikeNetworkPort(text)) {
        QString why;
        if (!parseNetworkPort(text, why)) {
            error = Text::tr("--port %1: %2").arg(text, why);
            return false;
        }
    } else if (!text.contains(u'/')) {
        return invalid(error, QStringLiteral("--port"), text,
                       Text::tr("a device path such as /dev/ttyUSB0, COM1..COM4, "
                                "tcp://HOST:PORT or rfc2217://HOST:PORT"));
    }
    // Kept as text; whether such a device exists is not looked up here.
    options.devicePath = text;
    return true;
}

} // namespace

std::vector<OptionSpec> portOptionSpecs() {
    return {{QStringLiteral("--port")},         {QStringLiteral("--baud")},
            {QStringLiteral("--parity")},       {QStringLiteral("--stop-bits")},
            {QStringLiteral("--line-control")}, {QStringLiteral("--wait-ms")},
            {QStringLiteral("--config")}};
}

std::optional<PortOptions> parsePortOptions(const ParsedArguments& arguments, QString& error) {
    PortOptions options;
    if (const auto port = arguments.value(QStringLiteral("--port"));
        port && !parsePort(*port, options, error))
        return std::nullopt;
    if (const auto text = arguments.value(QStringLiteral("--baud"))) {
        // The upper limit has nine digits, the longest text that parseInteger takes.
        const auto baud = parseInteger(*text, 1, 100000000);
        if (!baud) {
            invalid(error, QStringLiteral("--baud"), *text, Text::tr("a rate in baud"));
            return std::nullopt;
        }
        options.baud = static_cast<uint32_t>(*baud);
    }
    if (const auto text = arguments.value(QStringLiteral("--parity"))) {
        // An unknown name leaves the field empty, which would read as "not given", so it has to
        // end the parse.
        options.parity = config::parityNamed(*text);
        if (!options.parity) {
            invalid(error, QStringLiteral("--parity"), *text,
                    Text::tr("none, odd, even, mark or space"));
            return std::nullopt;
        }
    }
    if (const auto text = arguments.value(QStringLiteral("--stop-bits"))) {
        options.stopBits = config::stopBitsNamed(*text);
        if (!options.stopBits) {
            invalid(error, QStringLiteral("--stop-bits"), *text, Text::tr("1, 1.5 or 2"));
            return std::nullopt;
        }
    }
    if (const auto text = arguments.value(QStringLiteral("--line-control"))) {
        const auto mode = parseInteger(*text, 0, 4);
        if (!mode) {
            invalid(error, QStringLiteral("--line-control"), *text, QStringLiteral("0..4"));
            return std::nullopt;
        }
        options.lineControl = static_cast<uint8_t>(*mode);
    }
    if (const auto text = arguments.value(QStringLiteral("--wait-ms"))) {
        // No reply can come within 0 ms.
        const auto ms = parseInteger(*text, 1, 65535);
        if (!ms) {
            invalid(error, QStringLiteral("--wait-ms"), *text, QStringLiteral("1..65535"));
            return std::nullopt;
        }
        // The limit of 65535 above is what keeps this cast from losing bits.
        options.waitMs = static_cast<uint16_t>(*ms);
    }
    // setUpPort needs to know that the file was named, as only then is a missing one an error.
    options.configFile = arguments.value(QStringLiteral("--config"));
    return options;
}

} // namespace cli
