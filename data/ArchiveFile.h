#pragma once
// The archive file "*.qv" as bytes: a 34-byte settings block, then sixteen sections of a
// 16-bit count and that many record images, all little-endian, no header.

#include "Archive.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace archivefile {

constexpr std::size_t SettingsSize = 34;
constexpr std::size_t CountSize = 2;
constexpr std::size_t EventImageSize = 16;
constexpr std::size_t DailyImageSize = 40;
constexpr std::size_t MaxRecordsPerList = 65535;
// Twelve event and four daily sections, each full: no valid file needs more bytes than this.
constexpr std::size_t MaxFileSize =
    SettingsSize + ListCount * CountSize +
    MaxRecordsPerList * (EventListCount * EventImageSize + DailyListCount * DailyImageSize);

struct Content {
    TSettingsBlock settings;
    TArchive archive;
};

// Where bytes that do not hold a whole file end too soon.
struct Shortfall {
    enum class Piece { Settings, Count, Records } piece;
    int list = 0;             // Count, Records: the list index
    std::size_t promised = 0; // Records: the count that the list's section gives
    std::size_t fileSize = 0;
};

// Empty when the bytes hold the settings block and all sixteen sections in full.
std::optional<Shortfall> findShortfall(std::span<const uint8_t> bytes);

// Empty when a list holds more records than a count can say.
std::optional<std::vector<uint8_t>> image(const TArchive& archive, const TSettingsBlock& settings);
// Empty unless the bytes hold the settings block and all sixteen sections in full; what
// follows the last section is ignored.
std::optional<Content> parse(std::span<const uint8_t> bytes);

} // namespace archivefile
