#pragma once
// The names of the request kinds as the tool's options and the fleet file write them.

#include <QString>
#include <cstdint>
#include <optional>

// dips, excursions, excursion-values, daily, settings: rkDips .. rkSettings.
std::optional<uint8_t> requestKindNamed(QStringView name);
QString requestKindName(uint8_t kind);
