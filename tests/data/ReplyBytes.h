#pragma once
// Replies for the decoding tests, written byte by byte from the device's layouts.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testreply {

constexpr std::size_t Size = 32768;

// A reply in which every event slot is empty and no daily entry belongs to its block.
inline std::vector<uint8_t> empty() {
    return std::vector<uint8_t>(Size, 0xFF);
}

inline void put(std::vector<uint8_t>& reply, std::size_t offset,
                std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes)
        reply.at(offset++) = b;
}

// Bytes 0..9 of event slot j.
inline void putSlot(std::vector<uint8_t>& reply, std::size_t j,
                    std::initializer_list<uint8_t> bytes) {
    put(reply, 16 * j, bytes);
}

struct DailyEntry {
    uint8_t channel;
    uint16_t minValue;
    uint8_t minSecond, minMinute, minHour;
    uint16_t maxValue;
    uint8_t maxSecond, maxMinute, maxHour;
    uint8_t day, month, year;
};

inline void putDaily(std::vector<uint8_t>& reply, std::size_t block, std::size_t n,
                     const DailyEntry& e) {
    put(reply, 512 * block + 16 * n,
        {e.channel, uint8_t(e.minValue >> 8), uint8_t(e.minValue), e.minSecond, e.minMinute,
         e.minHour, uint8_t(e.maxValue >> 8), uint8_t(e.maxValue), e.maxSecond, e.maxMinute,
         e.maxHour, e.day, e.month, e.year});
}

} // namespace testreply
