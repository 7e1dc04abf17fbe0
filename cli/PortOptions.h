#pragma once
// The port options of the commands that talk to a device. What is not given comes from
// Config.ini, or from the driver's own defaults without one.

#include "Arguments.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

struct PortOptions {
    // A device path, or COM1..COM4 resolved as the window resolves it.
    std::optional<QString> devicePath;
    std::optional<uint8_t> portNumber;
    std::optional<uint32_t> baud;
    std::optional<uint8_t> parity;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::optional<uint8_t> stopBits; // 0 one, 1 one and a half, 2 two
    std::optional<uint8_t> lineControl;
    std::optional<uint16_t> waitMs;
    std::optional<QString> configFile;
};

// --port, --baud, --parity, --stop-bits, --line-control, --wait-ms, --config.
std::vector<OptionSpec> portOptionSpecs();
// nullopt with the reason in error when a value is not one of the option's.
std::optional<PortOptions> parsePortOptions(const ParsedArguments& arguments, QString& error);

} // namespace cli
