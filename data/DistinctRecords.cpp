/*
 * Reduces one channel's three event lists and its daily list to the first copy of each record.
 * Every list goes with its own key function through one template, which sorts keys to find repeats
 * but returns the survivors in list order.
 */
#include "DistinctRecords.h"

#include "Archive.h"
#include "DateTime.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int rawYear = 2000;

// The first copy of each key, in list order.
template <typename Record, typename KeyOf>
std::vector<Record> firstCopies(const std::vector<Record>& records, KeyOf keyOf, int& copies) {
    using Key = decltype(keyOf(records.front()));
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keys.emplace_back(keyOf(records[i]), i);
    // By key, then by place in the list: of equal keys the first in the list comes first.
    std::sort(keys.begin(), keys.end());
    std::vector<bool> keep(records.size(), false);
    // Keys A, B, A at places 0, 1, 2 sort to A0, A2, B1, so place 2 is dropped.
    for (std::size_t i = 0; i < keys.size(); ++i)
        keep[keys[i].second] = i == 0 || keys[i - 1].first != keys[i].first;
    std::vector<Record> kept;
    kept.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (keep[i])
            kept.push_back(records[i]);
    // Added, not assigned, because the four calls for a channel share one counter.
    copies += static_cast<int>(records.size() - kept.size());
    return kept;
}

} // namespace

TDateTime rawEventTime(TDateTime time) {
    const QDate date = dateOf(time);
    if (!date.isValid() || date.year() == rawYear ||
        !QDate::isValid(rawYear, date.month(), date.day()))
        return time;
    // Keys are compared for exact equality. Day numbers from 1990 to 2078 lie between 32768 and
    // 65536, where doubles are evenly spaced, so moving the day leaves the time of day bit for
    // bit.
    return encodeDate(QDate(rawYear, date.month(), date.day())) + (time - encodeDate(date));
}

ChannelRecords distinctRecords(const TArchive& archive, int channel) {
    ChannelRecords records;
    const int c = channel & 3;
    for (int kind = rkDips; kind <= rkExcursionValues; ++kind)
        records.events[static_cast<std::size_t>(kind)] = firstCopies(
            archive.Events[static_cast<std::size_t>(ListIndex(kind, c))],
            [](const TIntArch& r) {
                return std::tuple(rawEventTime(r.DateTime), r.Event, r.Value);
            },
            records.copies);
    // The date alone is the key: of two records for one day with different readings, the earlier
    // in the list stays.
    records.daily = firstCopies(
        archive.Daily[static_cast<std::size_t>(c)], [](const TExtArch& r) { return r.Date; },
        records.copies);
    return records;
}
