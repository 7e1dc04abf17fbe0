/*
 * Maps request kinds to their names and back through one array, so its order is the mapping:
 * "daily" gives 3, an unlisted name nullopt, and a kind of 5 or more a null string.
 */
#include "RequestKindNames.h"

#include <array>

namespace {

// Index = request kind.
constexpr std::array<const char16_t*, 5> kindNames{u"dips", u"excursions", u"excursion-values",
                                                   u"daily", u"settings"};

} // namespace

std::optional<uint8_t> requestKindNamed(QStringView name) {
    for (std::size_t i = 0; i < kindNames.size(); ++i)
        if (name == QStringView(kindNames[i]))
            return static_cast<uint8_t>(i);
    return std::nullopt;
}

QString requestKindName(uint8_t kind) {
    return kind < kindNames.size() ? QString::fromUtf16(kindNames[kind]) : QString();
}
