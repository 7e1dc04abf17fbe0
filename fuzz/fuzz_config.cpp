// Config.ini reader on any bytes: no crash, each value the narrowed integer of its key's first
// line (checked against an integer reader of its own) or the key's default, and the file
// written from what was read reads back the same.
#include "config/ConfigFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool isDigitOf(char c, int base) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return decimal || (base == 16 && hexLetter);
}

std::optional<int64_t> referenceInteger(const QByteArray& value) {
    std::string text = value.toStdString();
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    int base = 10;
    if (text.compare(i, 1, "$") == 0 || text.compare(i, 1, "x") == 0 ||
        text.compare(i, 1, "X") == 0) {
        base = 16;
        i += 1;
    } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    }
    const std::string digits = text.substr(std::min(i, text.size()));
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!isDigitOf(c, base))
            return std::nullopt;
    errno = 0;
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, base);
    if (errno == ERANGE)
        return std::nullopt;
    const int64_t number = negative ? -int64_t(magnitude) : int64_t(magnitude);
    if (number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return number;
}

// The value the reader must have kept for key: the low bits of the number, or the default.
uint32_t expectedValue(const QList<QByteArray>& lines, QByteArrayView key, uint32_t fallback,
                       uint32_t mask) {
    const std::optional<QByteArray> value = config::findValue(lines, key);
    const std::optional<int64_t> number = value ? referenceInteger(*value) : std::nullopt;
    return number ? uint32_t(*number) & mask : fallback;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const config::Settings settings = config::parse(content);
    const QList<QByteArray> lines = config::splitLines(content);
    check(settings.portNumber == expectedValue(lines, "PortNomber", 0, 0xFF));
    check(settings.baudIndex == expectedValue(lines, "PortBaud", 11, 0xFF));
    check(settings.stopBits == expectedValue(lines, "PortStopBit", 0, 0xFF));
    check(settings.parity == expectedValue(lines, "PortParity", 2, 0xFF));
    check(settings.lineControl == expectedValue(lines, "TransmitControl", 2, 0xFF));
    check(settings.waitTime == expectedValue(lines, "WaitTime", 500, 0xFFFF));
    for (const auto& [port, path] : settings.mappings)
        check(!path.isEmpty() && !path.contains(QLatin1Char('\r')) &&
              !path.contains(QLatin1Char('\n')));
    check(config::parse(config::image(settings)) == settings);
    return 0;
}
