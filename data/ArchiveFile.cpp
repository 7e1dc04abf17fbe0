/*
 * Turns an archive and its settings block into a flat byte image and back. image() adds up the
 * size first, then writes the settings, the event sections and the daily sections; parse() reads
 * them in the same order. The section readers move a bare pointer without checking the end, so
 * parse() lets findShortfall() walk all the counts before it reads anything. Writers and readers
 * share the offsets below, so a changed offset alters both directions at once and files written
 * earlier no longer read back correctly.
 */
#include "ArchiveFile.h"

#include "ByteOrder.h"

namespace archivefile {
namespace {

// The settings block, by offset.
constexpr std::size_t DeviceAddress = 0;
constexpr std::size_t ArchivePeriod = 1;
constexpr std::size_t LowSetpoint = 2;
constexpr std::size_t HighSetpoint = 6;
// Four bytes per channel: channel 2 lies at 10 + 4 * 2 = 18. Four channels end at 26, where the
// zero levels start, and those end at 34, the size of the block.
constexpr std::size_t Coefficient = 10; // float per channel
constexpr std::size_t ZeroLevel = 26;   // 16-bit per channel

// A TIntArch image.
namespace event {
constexpr std::size_t DateTime = 0;
// One byte. Byte 9 after it and bytes 12 to 15 after the value belong to the image but to no
// field.
constexpr std::size_t Event = 8;
constexpr std::size_t Value = 10;
} // namespace event

// A TExtArch image.
namespace daily {
constexpr std::size_t Date = 0;
constexpr std::size_t MinTime = 8;
// Two bytes in a slot of eight: the next time starts at 24, and bytes 18 to 23 carry nothing.
constexpr std::size_t MinValue = 16;
constexpr std::size_t MaxTime = 24;
constexpr std::size_t MaxValue = 32;
} // namespace daily

constexpr std::size_t imageSize(int listIndex) {
    return IsDailyList(listIndex) ? DailyImageSize : EventImageSize;
}

// Needs SettingsSize writable bytes at p. Any change here has to be mirrored in readSettings().
void putSettings(uint8_t* p, const TSettingsBlock& s) {
    p[DeviceAddress] = s.DeviceAddress;
    p[ArchivePeriod] = s.ArchivePeriod;
    for (int c = 0; c < ChannelCount; ++c) {
        p[LowSetpoint + c] = s.LowSetpoint[c];
        p[HighSetpoint + c] = s.HighSetpoint[c];
        byteorder::putLittleFloat(p + Coefficient + 4 * std::size_t(c), s.Coefficient[c]);
        byteorder::putLittleU16(p + ZeroLevel + 2 * std::size_t(c), s.ZeroLevel[c]);
    }
}

TSettingsBlock readSettings(const uint8_t* p) {
    TSettingsBlock s;
    s.DeviceAddress = p[DeviceAddress];
    s.ArchivePeriod = p[ArchivePeriod];
    for (int c = 0; c < ChannelCount; ++c) {
        s.LowSetpoint[c] = p[LowSetpoint + c];
        s.HighSetpoint[c] = p[HighSetpoint + c];
        s.Coefficient[c] = byteorder::littleFloat(p + Coefficient + 4 * std::size_t(c));
        s.ZeroLevel[c] = byteorder::littleU16(p + ZeroLevel + 2 * std::size_t(c));
    }
    return s;
}

// Writes the fields only and leaves the gaps between them alone, so the buffer must be zeroed
// beforehand.
void putRecord(uint8_t* p, const TIntArch& r) {
    byteorder::putLittleDouble(p + event::DateTime, r.DateTime);
    p[event::Event] = r.Event;
    byteorder::putLittleU16(p + event::Value, r.Value);
}

void putRecord(uint8_t* p, const TExtArch& r) {
    byteorder::putLittleDouble(p + daily::Date, r.Date);
    byteorder::putLittleDouble(p + daily::MinTime, r.MinTime);
    byteorder::putLittleU16(p + daily::MinValue, r.MinValue);
    byteorder::putLittleDouble(p + daily::MaxTime, r.MaxTime);
    byteorder::putLittleU16(p + daily::MaxValue, r.MaxValue);
}

// The gaps are not looked at, so other values in them do not survive reading and writing a file
// again.
void readRecord(const uint8_t* p, TIntArch& r) {
    r.DateTime = byteorder::littleDouble(p + event::DateTime);
    r.Event = p[event::Event];
    r.Value = byteorder::littleU16(p + event::Value);
}

void readRecord(const uint8_t* p, TExtArch& r) {
    r.Date = byteorder::littleDouble(p + daily::Date);
    r.MinTime = byteorder::littleDouble(p + daily::MinTime);
    r.MinValue = byteorder::littleU16(p + daily::MinValue);
    r.MaxTime = byteorder::littleDouble(p + daily::MaxTime);
    r.MaxValue = byteorder::littleU16(p + daily::MaxValue);
}

// The count is cut to 16 bits, so longer lists must be refused before this call, as image() does.
// The returned pointer is where the next section starts.
template <typename Record>
uint8_t* putSection(uint8_t* p, const std::vector<Record>& list, std::size_t recordSize) {
    byteorder::putLittleU16(p, uint16_t(list.size()));
    p += CountSize;
    for (const Record& r : list) {
        putRecord(p, r);
        p += recordSize;
    }
    return p;
}

// Trusts the count it finds: the caller must know that the bytes reach to the end of the section.
// A count of 0 empties the list and moves on by the two count bytes.
template <typename Record>
const uint8_t* readSection(const uint8_t* p, std::vector<Record>& list, std::size_t recordSize) {
    const std::size_t count = byteorder::littleU16(p);
    p += CountSize;
    list.resize(count);
    for (Record& r : list) {
        readRecord(p, r);
        p += recordSize;
    }
    return p;
}

} // namespace

// The size has to be exact, because the writers below do not check for the end of the buffer. With
// all sixteen lists empty it is 34 + 16 * 2 = 66 bytes.
std::optional<std::vector<uint8_t>> image(const TArchive& archive, const TSettingsBlock& settings) {
    std::size_t size = SettingsSize;
    for (int i = 0; i < ListCount; ++i) {
        const std::size_t count = archive.Count(i);
        if (count > MaxRecordsPerList)
            return std::nullopt;
        size += CountSize + count * imageSize(i);
    }
    // Unused bytes of the record images stay 0.
    std::vector<uint8_t> bytes(size, 0);
    uint8_t* p = bytes.data();
    putSettings(p, settings);
    p += SettingsSize;
    for (int i = 0; i < EventListCount; ++i)
        p = putSection(p, archive.Events[i], EventImageSize);
    for (int i = 0; i < DailyListCount; ++i)
        p = putSection(p, archive.Daily[i], DailyImageSize);
    return bytes;
}

// Follows the counts from section to section without reading a record. If list 0 gives a count of
// 3, its records run from 36 to 36 + 3 * 16 = 84; a file of 80 bytes then comes back as Records,
// list 0, promised 3.
std::optional<Shortfall> findShortfall(std::span<const uint8_t> bytes) {
    if (bytes.size() < SettingsSize)
        return Shortfall{Shortfall::Piece::Settings, 0, 0, bytes.size()};
    std::size_t offset = SettingsSize;
    for (int i = 0; i < ListCount; ++i) {
        if (bytes.size() < offset + CountSize)
            return Shortfall{Shortfall::Piece::Count, i, 0, bytes.size()};
        const std::size_t count = byteorder::littleU16(bytes.data() + offset);
        // The offset may now lie past the end, so the check below must come before the next count
        // is read.
        offset += CountSize + count * imageSize(i);
        if (bytes.size() < offset)
            return Shortfall{Shortfall::Piece::Records, i, count, bytes.size()};
    }
    return std::nullopt;
}

std::optional<Content> parse(std::span<const uint8_t> bytes) {
    // Walk the counts first: nothing is allocated for a section the bytes do not hold.
    if (findShortfall(bytes))
        return std::nullopt;

    Content content;
    const uint8_t* p = bytes.data();
    content.settings = readSettings(p);
    p += SettingsSize;
    for (int i = 0; i < EventListCount; ++i)
        p = readSection(p, content.archive.Events[i], EventImageSize);
    for (int i = 0; i < DailyListCount; ++i)
        p = readSection(p, content.archive.Daily[i], DailyImageSize);
    return content;
}

} // namespace archivefile
