#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace cell {

namespace {

constexpr int significantDigits = 15;
// Digits of the largest double written in full, its decimals and a carry.
constexpr std::size_t maxDigits = 320;

struct Digits {
    std::array<char, maxDigits> digit;
    int count = 0;
    int integerCount = 0; // digits before the decimal separator
    bool isZero = true;
};

// The digits of |value| rounded to 15 significant digits, then to `decimals` places on the
// decimal digits: 0.15 gives 0.2 with one decimal, as the operator reads it, although the
// binary value is a little below.
Digits roundToFixed(double value, int decimals) {
    std::array<char, 40> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                       std::chars_format::scientific, significantDigits - 1);
    Digits d;
    const char* p = text.data();
    for (; p < written.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digit[static_cast<std::size_t>(d.count++)] = *p;
    int exponent = 0;
    ++p;
    if (*p == '+')
        ++p;
    std::from_chars(p, written.ptr, exponent);

    // digit[i] has the place value 10^(exponent - i); keep the places down to 10^-decimals.
    const int kept = exponent + 1 + decimals;
    if (kept < 0) {
        d.count = 0;
    } else if (kept < d.count) {
        const bool roundUp = d.digit[static_cast<std::size_t>(kept)] >= '5';
        d.count = kept;
        if (roundUp) {
            int i = kept - 1;
            for (; i >= 0 && d.digit[static_cast<std::size_t>(i)] == '9'; --i)
                d.digit[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++d.digit[static_cast<std::size_t>(i)];
            } else {
                std::copy_backward(d.digit.begin(), d.digit.begin() + d.count,
                                   d.digit.begin() + d.count + 1);
                d.digit[0] = '1';
                ++d.count;
                ++exponent;
            }
        }
    }
    const int wanted = std::max(exponent + 1 + decimals, 0);
    for (; d.count < wanted; ++d.count)
        d.digit[static_cast<std::size_t>(d.count)] = '0';
    d.count = wanted;
    // At least one digit before the decimal places.
    const int minimum = decimals + 1;
    if (d.count < minimum) {
        const int shift = minimum - d.count;
        std::copy_backward(d.digit.begin(), d.digit.begin() + d.count,
                           d.digit.begin() + d.count + shift);
        std::fill(d.digit.begin(), d.digit.begin() + shift, '0');
        d.count = minimum;
    }
    d.integerCount = d.count - decimals;
    for (int i = 0; i < d.count; ++i)
        if (d.digit[static_cast<std::size_t>(i)] != '0')
            d.isZero = false;
    return d;
}

} // namespace

NumberFormat::NumberFormat(const QLocale& locale)
    : Locale(locale), DecimalPoint(locale.decimalPoint()), GroupSeparator(locale.groupSeparator()),
      NegativeSign(locale.negativeSign()),
      Grouped(!(locale.numberOptions() & QLocale::OmitGroupSeparator)) {}

void NumberFormat::appendFixed(QString& out, double value, int decimals) const {
    if (!std::isfinite(value)) {
        out += Locale.toString(value);
        return;
    }
    const Digits d = roundToFixed(value, decimals);
    if (value < 0 && !d.isZero)
        out += NegativeSign;
    for (int i = 0; i < d.integerCount; ++i) {
        if (Grouped && i > 0 && (d.integerCount - i) % 3 == 0)
            out += GroupSeparator;
        out += QLatin1Char(d.digit[static_cast<std::size_t>(i)]);
    }
    if (decimals > 0) {
        out += DecimalPoint;
        out += QLatin1String(d.digit.data() + d.integerCount, decimals);
    }
}

} // namespace cell
