/*
 * Scales raw readings in float and carries a float over to double by way of its shortest decimal
 * text.
 */
#include "DeviceNumber.h"

#include <array>
#include <charconv>
#include <cmath>

float scaledReading(uint16_t raw, float coefficient) {
    return static_cast<float>(raw) * coefficient;
}

double shortestDecimal(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double result = 0;
    // The text has no terminating null; written.ptr marks its end.
    std::from_chars(text.data(), written.ptr, result);
    return result;
}
