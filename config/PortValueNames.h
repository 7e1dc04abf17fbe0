#pragma once
// The names of the port settings as the tool's options and the fleet file write them.

#include <QStringView>
#include <cstdint>
#include <optional>

namespace config {

// none, odd, even, mark, space: the device control block's parity 0..4.
std::optional<uint8_t> parityNamed(QStringView name);
// 1, 1.5, 2: the device control block's stop bits 0..2.
std::optional<uint8_t> stopBitsNamed(QStringView name);

} // namespace config
