/*
 * Turns raw device replies into records and settings. Event and daily replies are walked entry by
 * entry; unusable entries are skipped, the others go to per-channel lists, and each list is sorted
 * newest first before it is returned. The settings reply is copied field by field from fixed
 * offsets, with no range checks on the values.
 */
#include "ReplyDecoding.h"

#include "ByteOrder.h"
#include "DateTime.h"
#include "NewestFirst.h"

#include <QDate>

namespace {

namespace slot = device::slot;
namespace daily = device::daily;
namespace settings = device::settings;

// The result is written only on success. The slot carries no year, so a fixed one completes the
// date.
bool eventDateTime(const uint8_t* s, TDateTime& result) {
    const int second = fromBcd(s[slot::Second]);
    const int minute = fromBcd(s[slot::Minute]);
    const int hour = fromBcd(s[slot::Hour]);
    const int day = fromBcd(s[slot::Day]);
    const int month = fromBcd(s[slot::Month]);
    if (hour > 23 || minute > 59 || second > 59 || !QDate::isValid(slot::Year, month, day))
        return false;
    // The largest sum, 86,399,000 for 23:59:59, fits an int. It is converted to double before the
    // division, which keeps the fraction of the day.
    const int ms = hour * 3'600'000 + minute * 60'000 + second * 1000;
    result = encodeDate(QDate(slot::Year, month, day)) + double(ms) / MsPerDay;
    return true;
}

// The device's time of day taken as it comes: an hour byte of 0x25 gives more than a day.
double dayFraction(uint8_t hourBcd, uint8_t minuteBcd, uint8_t secondBcd) {
    // Summed in long double and rounded to double once at the end. 06:30:00 gives 0.25 + 30/1440,
    // about 0.2708.
    const long double sum =
        fromBcd(hourBcd) / 24.0L + fromBcd(minuteBcd) / 1440.0L + fromBcd(secondBcd) / 86400.0L;
    return double(sum);
}

} // namespace

EventLists decodeEventReply(ReplyView reply) {
    EventLists lists;
    for (std::size_t j = 0; j < slot::Count; ++j) {
        const uint8_t* s = reply.data() + j * slot::Size;
        // The mark for an empty slot sits in the seconds byte, so it is tested before the time is
        // decoded. The scan goes on, because later slots may be filled.
        if (s[slot::Second] == slot::EmptyMark)
            continue;
        TIntArch record;
        if (!eventDateTime(s, record.DateTime))
            continue;
        record.Event = s[slot::Event];
        record.Value = byteorder::bigU16(s + slot::Value);
        const uint8_t channel = s[slot::Channel];
        // Channels count from 1 in the reply and from 0 in the lists: 2 goes to lists[1]. A record
        // with any other number is put in all four lists, so one slot can yield four records.
        if (channel >= 1 && channel <= ChannelCount) {
            lists[channel - 1].push_back(record);
        } else {
            for (auto& list : lists)
                list.push_back(record);
        }
    }
    for (auto& list : lists)
        sortNewestFirst(list);
    return lists;
}

DailyLists decodeDailyReply(ReplyView reply) {
    DailyLists lists;
    for (int c = 0; c < ChannelCount; ++c) {
        const uint8_t* block = reply.data() + c * daily::BlockSize;
        for (std::size_t n = 0; n < daily::EntriesPerBlock; ++n) {
            const uint8_t* e = block + n * daily::EntrySize;
            // Each channel has its own block, and an entry counts only if its channel byte agrees
            // with the block it lies in.
            if (e[daily::Channel] != c + 1)
                continue;
            const int year = daily::BaseYear + fromBcd(e[daily::Year]);
            const int month = fromBcd(e[daily::Month]);
            const int day = fromBcd(e[daily::Day]);
            // Only the date decides whether an entry is kept; the times of the extremes are not
            // range-checked.
            if (!QDate::isValid(year, month, day))
                continue;
            TExtArch record;
            record.Date = encodeDate(QDate(year, month, day));
            record.MinTime =
                dayFraction(e[daily::MinHour], e[daily::MinMinute], e[daily::MinSecond]);
            record.MinValue = byteorder::bigU16(e + daily::MinValue);
            record.MaxTime =
                dayFraction(e[daily::MaxHour], e[daily::MaxMinute], e[daily::MaxSecond]);
            record.MaxValue = byteorder::bigU16(e + daily::MaxValue);
            lists[c].push_back(record);
        }
        sortNewestFirst(lists[c]);
    }
    return lists;
}

TSettingsBlock decodeSettingsReply(ReplyView reply) {
    const uint8_t* r = reply.data();
    TSettingsBlock block;
    for (int c = 0; c < ChannelCount; ++c) {
        block.LowSetpoint[c] = r[settings::LowSetpoint + c];
        block.HighSetpoint[c] = r[settings::HighSetpoint + c];
        // Coefficients are 4 bytes apart and zero levels 2, so channel 2 starts 8 and 4 bytes into
        // its field.
        block.Coefficient[c] = byteorder::bigFloat(r + settings::Coefficient + 4 * c);
        block.ZeroLevel[c] = byteorder::bigU16(r + settings::ZeroLevel + 2 * c);
    }
    block.ArchivePeriod = r[settings::ArchivePeriod];
    block.DeviceAddress = r[settings::DeviceAddress];
    return block;
}
