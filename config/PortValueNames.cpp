/*
 * Turns the name of a parity or stop-bit setting into its code by searching a constant table in
 * which the position of the name is the code; a name that is not in the table gives an empty
 * result.
 */
#include "PortValueNames.h"

#include <array>

namespace config {

namespace {

// The order is the code: "even" stands at index 2 and gives 2, so a reordered table gives wrong
// settings.
constexpr std::array<const char16_t*, 5> parityNames{u"none", u"odd", u"even", u"mark", u"space"};
constexpr std::array<const char16_t*, 3> stopBitNames{u"1", u"1.5", u"2"};

template <std::size_t N>
std::optional<uint8_t> indexOf(const std::array<const char16_t*, N>& names, QStringView text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == QStringView(names[i]))
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

} // namespace

std::optional<uint8_t> parityNamed(QStringView name) {
    return indexOf(parityNames, name);
}

std::optional<uint8_t> stopBitsNamed(QStringView name) {
    return indexOf(stopBitNames, name);
}

} // namespace config
