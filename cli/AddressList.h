#pragma once
// Device address lists of the form "1,3,7-9".

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

// The addresses in the order given, each once; nullopt with the reason in error when an item
// is not an address 1..255 or a rising range of them.
std::optional<std::vector<uint8_t>> parseAddressList(const QString& text, QString& error);

} // namespace cli
