// The five reply blocks, written byte by byte from the device's layout tables.
#include "sim/SimDevice.h"

#include <bit>
#include <cstring>

namespace sim {
namespace {

constexpr size_t blockSize = 32768;
constexpr size_t slotSize = 16;
constexpr size_t slotCount = 2048;
// One channel's area: 30 entries of 16 bytes take 480, and the last 32 bytes stay erased.
constexpr size_t dailyBlockSize = 512;
constexpr size_t dailyEntrySize = 16;
constexpr size_t dailyEntriesPerChannel = 30;

// Erased device memory reads as 0xFF: an empty event slot and a daily entry of no channel.
constexpr uint8_t erased = 0xFF;

// One decimal digit in each half byte, so 59 becomes 0x59. Holds for values up to 99.
uint8_t bcd(uint8_t value) {
    return static_cast<uint8_t>((value / 10) << 4 | value % 10);
}

void putBigEndian16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

// The shifts fix the byte order whatever the machine's own is: 1.0 is 0x3F800000 and goes out as
// 3F 80 00 00.
void putFloatMsbFirst(uint8_t* at, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (24 - 8 * i));
}

void writeEvents(std::vector<uint8_t>& block, const std::vector<Event>& events) {
    // Events past the first 2048 are left out, as that many slots of 16 bytes fill the 32768-byte
    // block exactly.
    for (size_t j = 0; j < events.size() && j < slotCount; ++j) {
        const Event& e = events[j];
        uint8_t* slot = block.data() + slotSize * j;
        // Clears just the slots in use: bytes 3 and 10 to 15 then read as 0, while unused slots
        // keep 0xFF and so count as empty.
        std::memset(slot, 0, slotSize);
        slot[0] = bcd(e.second);
        slot[1] = bcd(e.minute);
        slot[2] = bcd(e.hour);
        slot[4] = bcd(e.day);
        slot[5] = bcd(e.month);
        slot[6] = e.channel;
        slot[7] = e.event;
        putBigEndian16(slot + 8, e.value);
    }
}

void writeDaily(std::vector<uint8_t>& block, const std::array<std::vector<DailyEntry>, 4>& daily) {
    for (size_t c = 0; c < daily.size(); ++c) {
        for (size_t n = 0; n < daily[c].size() && n < dailyEntriesPerChannel; ++n) {
            const DailyEntry& d = daily[c][n];
            // For example, the third entry of the second channel starts at 512 * 1 + 16 * 2 = 544.
            uint8_t* entry = block.data() + dailyBlockSize * c + dailyEntrySize * n;
            std::memset(entry, 0, dailyEntrySize);
            // Channels count from 1 in the block, from 0 in daily.
            entry[0] = static_cast<uint8_t>(c + 1);
            putBigEndian16(entry + 1, d.minValue);
            entry[3] = bcd(d.minSecond);
            entry[4] = bcd(d.minMinute);
            entry[5] = bcd(d.minHour);
            putBigEndian16(entry + 6, d.maxValue);
            entry[8] = bcd(d.maxSecond);
            entry[9] = bcd(d.maxMinute);
            entry[10] = bcd(d.maxHour);
            entry[11] = bcd(d.day);
            entry[12] = bcd(d.month);
            entry[13] = bcd(d.year);
        }
    }
}

void writeSettings(std::vector<uint8_t>& block, const Settings& s) {
    // The settings end at byte 72, after four zero levels of 2 bytes from byte 64. The gaps
    // between fields become 0 and the rest of the block stays 0xFF.
    std::memset(block.data(), 0, 72);
    for (size_t c = 0; c < 4; ++c) {
        block[c] = s.lowSetpoint[c];
        block[4 + c] = s.highSetpoint[c];
        putFloatMsbFirst(block.data() + 48 + 4 * c, s.coefficient[c]);
        putBigEndian16(block.data() + 64 + 2 * c, s.zeroLevel[c]);
    }
    block[32] = s.archivePeriod;
    block[33] = s.deviceAddress;
}

} // namespace

std::vector<uint8_t> replyBlock(const ScenarioData& data, uint8_t command) {
    // Starts erased and at full size; the writers rely on that size and overwrite just the parts
    // they fill.
    std::vector<uint8_t> block(blockSize, erased);
    switch (command) {
    case 0xA0:
        writeEvents(block, data.events[0]);
        break;
    case 0xA4:
        writeEvents(block, data.events[1]);
        break;
    case 0xA8:
        writeEvents(block, data.events[2]);
        break;
    case 0xAE:
        writeDaily(block, data.daily);
        break;
    case 0xAC:
        writeSettings(block, data.settings);
        break;
    default:
        return {};
    }
    return block;
}

} // namespace sim
