/*
 * Checks reading in both byte orders and little-endian writing against bytes written out by hand,
 * so the results don't depend on the byte order of the machine.
 */
#include "data/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteOrder, BigEndianValuesReadMostSignificantByteFirst) {
    const std::array<uint8_t, 4> bytes{0x3F, 0x8C, 0xCC, 0xCD};
    EXPECT_EQ(byteorder::bigU16(bytes.data()), 0x3F8C);
    EXPECT_EQ(byteorder::bigU32(bytes.data()), 0x3F8CCCCDu);
    EXPECT_EQ(byteorder::bigFloat(bytes.data()), 1.1f);
    // With the top bit set, a byte widened as a signed value would spoil the result.
    const std::array<uint8_t, 2> high{0xFF, 0x01};
    EXPECT_EQ(byteorder::bigU16(high.data()), 0xFF01);
}

TEST(ByteOrder, LittleEndianValuesReadLeastSignificantByteFirst) {
    const std::array<uint8_t, 8> bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(byteorder::littleDouble(bytes.data()), 1.0);
    const std::array<uint8_t, 4> one{0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(byteorder::littleFloat(one.data()), 1.0f);
    const std::array<uint8_t, 2> zero{0xF4, 0x01};
    EXPECT_EQ(byteorder::littleU16(zero.data()), 500);
    // Each byte differs, so any swapped pair shows, and the last has its top bit set.
    const std::array<uint8_t, 8> wide{1, 2, 3, 4, 5, 6, 7, 0x88};
    EXPECT_EQ(byteorder::littleU64(wide.data()), 0x8807060504030201ull);
}

TEST(ByteOrder, LittleEndianWritesReadBack) {
    std::array<uint8_t, 8> bytes{};
    byteorder::putLittleU16(bytes.data(), 0xABCD);
    EXPECT_EQ(bytes[0], 0xCD);
    EXPECT_EQ(bytes[1], 0xAB);
    // Overwrites the first four bytes, including the CD AB from before; the other four must stay
    // zero.
    byteorder::putLittleFloat(bytes.data(), 1.0f);
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0}));
    byteorder::putLittleDouble(bytes.data(), 36885.5);
    EXPECT_EQ(byteorder::littleDouble(bytes.data()), 36885.5);
    byteorder::putLittleU64(bytes.data(), 0x0102030405060708ull);
    EXPECT_EQ(bytes, (std::array<uint8_t, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
}
