/*
 * Appends single JSON values to a string that the caller owns and keeps growing. Text with nothing
 * to escape goes through Qt's UTF-8 encoder in one step, and other text is encoded unit by unit.
 * Numbers are split into integers and the rest, so that the digits match those of QJsonDocument.
 */
#include "JsonText.h"

#include <QChar>
#include <QJsonValue>
#include <QLocale>
#include <QStringEncoder>
#include <QVariant>
#include <array>
#include <charconv>
#include <cmath>

namespace cli::json {

namespace {

char hexDigit(unsigned value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendEscape(std::string& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hexDigit((unit >> shift) & 0xF);
}

// Nothing to escape and no surrogate: the text goes through the UTF-8 encoder whole.
bool plain(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || QChar::isSurrogate(u))
            return false;
    }
    return true;
}

} // namespace

void appendString(std::string& out, QStringView text) {
    out += '"';
    if (plain(text)) {
        const std::size_t start = out.size();
        // One UTF-16 unit takes at most three bytes in UTF-8, so this is room enough; the surplus
        // is cut off after encoding.
        out.resize(start + 3 * static_cast<std::size_t>(text.size()));
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* end = utf8.appendToBuffer(out.data() + start, text);
        out.resize(static_cast<std::size_t>(end - out.data()));
        out += '"';
        return;
    }
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            switch (u) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += hexDigit(u >> 4);
                    out += hexDigit(u & 0xF);
                } else {
                    out += static_cast<char>(u);
                }
            }
        } else if (u < 0x800) {
            // Two bytes, for example U+00E9 as C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            // Three bytes, for example U+20AC as E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Takes the second half of the pair as well. D83D DE00 is U+1F600 and becomes F0 9F 98
            // 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // A surrogate without its partner has no UTF-8 form. Only this unit is used up; the
            // next one is handled on its own.
            appendEscape(out, u);
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    // JSON has no way to write infinities or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Up to 2^53 every integral double is an integer for QJsonValue; beyond, and for -0,
    // whether it keeps one as an integer is QJsonValue's to say.
    if (std::trunc(value) == value && value != 0 && std::fabs(value) < 0x1p53) {
        // The cast is exact, since the value is integral and below 2^53.
        appendInteger(out, static_cast<qint64>(value));
        return;
    }
    // Zero of either sign and integral values from 2^53 up arrive here. What QJsonValue does not
    // keep as an integer goes on to the text form below.
    if (std::trunc(value) == value) {
        const QJsonValue stored(value);
        if (stored.toVariant().typeId() == QMetaType::LongLong) {
            appendInteger(out, stored.toInteger());
            return;
        }
    }
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    out.append(text.constData(), static_cast<std::size_t>(text.size()));
}

void appendInteger(std::string& out, qint64 value) {
    // The longest value, the smallest qint64, takes 20 characters, so to_chars cannot run out of
    // room.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

} // namespace cli::json
