#pragma once
// The device's reply blocks turned into records: pure functions over the bytes of one reply, one
// for each layout.

#include "Records.h"

#include "serial/DeviceProtocol.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr std::size_t ReplyBytes = device::ReplyBlockSize;
using ReplyView = std::span<const uint8_t, ReplyBytes>;

using EventLists = std::array<std::vector<TIntArch>, ChannelCount>;
using DailyLists = std::array<std::vector<TExtArch>, ChannelCount>;

// Packed BCD without a range check: 0x1A gives 20.
constexpr uint8_t fromBcd(uint8_t b) {
    return uint8_t((b >> 4) * 10 + (b & 0x0F));
}

// Kinds 0..2: the 2048 event slots by channel, newest first. Empty and invalid slots are
// skipped; an all-channel slot gives one record in each list.
EventLists decodeEventReply(ReplyView reply);
// Kind 3: the 30 entries of each channel's block, newest first.
DailyLists decodeDailyReply(ReplyView reply);
// Kind 4.
TSettingsBlock decodeSettingsReply(ReplyView reply);
