#pragma once
// The monitor as the program meets it, in one place: what a request is, what comes back and
// how each reply is laid out, its kinds in the order of a whole-device read, its channels, and
// the names of the codes that the driver and the store pass around. The simulator keeps its
// own copy of the layouts on purpose, so that a fault here shows in the tests.

#include <array>
#include <cstddef>
#include <cstdint>

// What a request asks for; also the index of the main window's outer tab.
enum TRequestKind : uint8_t {
    rkDips = 0,
    rkExcursions = 1,
    rkExcursionValues = 2,
    rkDaily = 3,
    rkSettings = 4,
};

namespace device {

inline constexpr int KindCount = rkSettings + 1;
// The archive kinds, each with a list per channel; settings have none.
inline constexpr int ArchiveKindCount = rkDaily + 1;
// The command byte of each kind, by kind.
inline constexpr std::array<uint8_t, KindCount> CommandBytes{0xA0, 0xA4, 0xA8, 0xAE, 0xAC};
// A whole-device read asks for every kind from the last down: the settings first, then the
// archives from daily down to dips.
inline constexpr TRequestKind FirstOfWholeDevice = rkSettings;
inline constexpr TRequestKind LastOfWholeDevice = rkDips;

// A request is the device address and the command byte.
inline constexpr int RequestSize = 2;
// Every reply is one block this long; a half-duplex line puts the echo of the request first.
inline constexpr int ReplyBlockSize = 32768;
inline constexpr int EchoedReplySize = ReplyBlockSize + RequestSize;

// The result of a transaction: what the driver leaves in Result and the store in ErrorCode.
enum Result : uint8_t {
    ResultOk = 0,
    ResultPortError = 1, // the port cannot be opened
    ResultWrongData = 2, // no reply, or a reply of the wrong length
    ResultAborted = 3,
};

// How the transmitter line is switched around the request ("TransmitControl" of Config.ini).
enum LineControl : uint8_t {
    LineNotSwitched = 0,
    RtsOnWhileSending = 1,
    RtsOffWhileSending = 2,
    DtrOnWhileSending = 3,
    DtrOffWhileSending = 4,
};

inline constexpr int ChannelCount = 4;
struct Channel {
    const char* caption; // UTF-8, as every table and chart names the channel
    double nominalVolts;
};
inline constexpr std::array<Channel, ChannelCount> Channels{{
    {"Канал 1 - ~220 В", 220},
    {"Канал 2 - 220 В", 220},
    {"Канал 3 - 110 В", 110},
    {"Канал 4 - 27 В", 27},
}};

// Kinds 0..2: 2048 slots of 16 bytes, date and time in BCD.
namespace slot {
inline constexpr std::size_t Size = 16;
inline constexpr std::size_t Count = 2048;
inline constexpr std::size_t Second = 0;
inline constexpr std::size_t Minute = 1;
inline constexpr std::size_t Hour = 2;
inline constexpr std::size_t Day = 4;
inline constexpr std::size_t Month = 5;
inline constexpr std::size_t Channel = 6;
inline constexpr std::size_t Event = 7;
inline constexpr std::size_t Value = 8; // big-endian 16-bit
inline constexpr uint8_t EmptyMark = 0xFF;
// The device keeps no year; every event is dated in this one.
inline constexpr int Year = 2000;
} // namespace slot

// Kind 3: a block of 512 bytes per channel, 30 entries of 16 bytes each.
namespace daily {
inline constexpr std::size_t BlockSize = 512;
inline constexpr std::size_t EntrySize = 16;
inline constexpr std::size_t EntriesPerBlock = 30;
inline constexpr std::size_t Channel = 0; // 1..4, must match the block
inline constexpr std::size_t MinValue = 1;
inline constexpr std::size_t MinSecond = 3;
inline constexpr std::size_t MinMinute = 4;
inline constexpr std::size_t MinHour = 5;
inline constexpr std::size_t MaxValue = 6;
inline constexpr std::size_t MaxSecond = 8;
inline constexpr std::size_t MaxMinute = 9;
inline constexpr std::size_t MaxHour = 10;
inline constexpr std::size_t Day = 11;
inline constexpr std::size_t Month = 12;
inline constexpr std::size_t Year = 13; // years since 2000
inline constexpr int BaseYear = 2000;
} // namespace daily

// Kind 4: only the first 72 bytes carry settings.
namespace settings {
inline constexpr std::size_t LowSetpoint = 0;  // one byte per channel
inline constexpr std::size_t HighSetpoint = 4; // one byte per channel
inline constexpr std::size_t ArchivePeriod = 32;
inline constexpr std::size_t DeviceAddress = 33;
inline constexpr std::size_t Coefficient = 48; // big-endian float per channel
inline constexpr std::size_t ZeroLevel = 64;   // big-endian 16-bit per channel
} // namespace settings

} // namespace device
