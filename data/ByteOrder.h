/*
 * Puts numbers together from single bytes by shifting, and takes them apart the same way, so the
 * result depends neither on the byte order of the machine nor on the alignment of p. Wider
 * integers are built from narrower ones, and floating-point values pass through the integer of the
 * same width with their bits unchanged. Nothing checks a length: the caller must provide the full
 * width at p.
 */
#pragma once
// Reading and writing fixed-width numbers in a byte buffer, in either byte order. The device
// sends big-endian values, the archive file keeps little-endian ones.

#include <bit>
#include <cstdint>

namespace byteorder {

inline uint16_t bigU16(const uint8_t* p) {
    // The bytes 12 34 (hex) give 0x1234 here and 0x3412 in littleU16().
    return uint16_t((p[0] << 8) | p[1]);
}

inline uint32_t bigU32(const uint8_t* p) {
    // The casts come before the shifts because a byte is promoted to a signed int, which 0x80 <<
    // 24 would not fit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline float bigFloat(const uint8_t* p) {
    return std::bit_cast<float>(bigU32(p));
}

inline uint16_t littleU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t littleU32(const uint8_t* p) {
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint64_t littleU64(const uint8_t* p) {
    // Widened first: shifting a 32-bit value by 32 is undefined.
    return littleU32(p) | (uint64_t(littleU32(p + 4)) << 32);
}

inline float littleFloat(const uint8_t* p) {
    return std::bit_cast<float>(littleU32(p));
}

inline double littleDouble(const uint8_t* p) {
    return std::bit_cast<double>(littleU64(p));
}

inline void putLittleU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void putLittleU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline void putLittleU64(uint8_t* p, uint64_t v) {
    putLittleU32(p, uint32_t(v));
    putLittleU32(p + 4, uint32_t(v >> 32));
}

inline void putLittleFloat(uint8_t* p, float v) {
    putLittleU32(p, std::bit_cast<uint32_t>(v));
}

inline void putLittleDouble(uint8_t* p, double v) {
    putLittleU64(p, std::bit_cast<uint64_t>(v));
}

} // namespace byteorder
