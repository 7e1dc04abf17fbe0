/*
 * Turns one channel's records into its summary. Copies are set aside first, then one EventYear
 * gives every event its time, and the dip and excursion lists are sorted by that time before their
 * outs and back-ins are paired. The order of the steps matters: the events of all the lists must
 * settle the last event time before the excursions are paired, because a period still open ends
 * there. The daily records extend the first and last record times only after that.
 */
#include "ChannelSummary.h"

#include "DistinctRecords.h"
#include "EventCodes.h"
#include "EventYear.h"
#include "QV.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double secondsPerDay = 86400.0;

// Both ends are tested separately, since the first time seen has to set both and a later one may
// move either.
void widen(std::optional<TDateTime>& first, std::optional<TDateTime>& last, TDateTime at) {
    if (!first || at < *first)
        first = at;
    if (!last || at > *last)
        last = at;
}

// The time is worked out once and kept beside the record, so sorting and pairing need no further
// call of EventYear.
struct PlacedEvent {
    TDateTime at;
    TIntArch record;
};

std::vector<PlacedEvent> oldestFirst(const std::vector<TIntArch>& records, const EventYear& year) {
    std::vector<PlacedEvent> events;
    events.reserve(records.size());
    for (const TIntArch& record : records)
        events.push_back({year.place(record.DateTime), record});
    // Stable, so that events of the same moment keep their order in the list: an out and a back-in
    // at one time would otherwise pair differently.
    std::stable_sort(events.begin(), events.end(),
                     [](const PlacedEvent& a, const PlacedEvent& b) { return a.at < b.at; });
    return events;
}

// Repeated outs belong to the period that the first one opened; a back-in with nothing open
// closes nothing (its out lies before the archive's oldest record).
std::vector<ExcursionPeriod> pairExcursions(const std::vector<PlacedEvent>& events,
                                            std::optional<TDateTime> lastRecord) {
    std::vector<ExcursionPeriod> periods;
    bool open = false;
    TDateTime openedAt = 0;
    for (const PlacedEvent& e : events) {
        if (e.record.Event == ecOutOfTolerance && !open) {
            open = true;
            openedAt = e.at;
        } else if (e.record.Event == ecBackInTolerance && open) {
            periods.push_back({openedAt, e.at, false});
            open = false;
        }
    }
    // The list ended while still out. The period runs to the last record time given, but never
    // ends before it starts; without such a time its length is 0.
    if (open)
        periods.push_back({openedAt, std::max(openedAt, lastRecord.value_or(openedAt)), true});
    return periods;
}

// Every out of the dip list is a dip of its own, with its own residual value: the next back-in
// ends it, unless another out comes first, which leaves it without an end.
std::vector<DipPeriod> pairDips(const std::vector<PlacedEvent>& events, double coefficient,
                                double nominal) {
    std::vector<DipPeriod> dips;
    bool open = false;
    for (const PlacedEvent& e : events) {
        if (e.record.Event == ecOutOfTolerance) {
            DipPeriod dip;
            dip.record = e.record;
            dip.start = e.at;
            dip.band = dipBand(e.record.Value * coefficient, nominal);
            dips.push_back(dip);
            // Set again by each out, so only the newest dip can get an end: out 10:00, out 10:05,
            // back-in 10:06 leaves the first without one and gives the second 60 seconds.
            open = true;
        } else if (e.record.Event == ecBackInTolerance && open) {
            dips.back().end = e.at;
            dips.back().duration = dipDuration(dips.back().seconds());
            open = false;
        }
    }
    return dips;
}

// Of equal values the earlier stays.
template <typename Value>
bool lowerOrEarlier(Value value, TDateTime at, Value best, TDateTime bestAt) {
    return value < best || (value == best && at < bestAt);
}

} // namespace

long long DipPeriod::seconds() const {
    // Rounded, because a fraction of a day is seldom exact in binary and cutting it off could lose
    // a second. An end before the start counts as 0.
    return end ? std::llround(std::max(*end - start, 0.0) * secondsPerDay) : 0;
}

ChannelSummary summarizeChannel(const TArchive& archive, const TSettingsBlock& settings,
                                int channel, std::optional<TDateTime> readAt) {
    ChannelSummary summary;
    // Keeps the index within the four channels: 5 becomes 1.
    summary.channel = channel & 3;
    const ChannelRecords records = distinctRecords(archive, summary.channel);
    summary.copies = records.copies;
    const EventYear year = EventYear::of(archive, readAt);
    const double coefficient =
        static_cast<double>(settings.Coefficient[static_cast<std::size_t>(summary.channel)]);
    const double nominal = nominalVolts(summary.channel);

    std::optional<TDateTime> lastEvent;
    // A set of times, so a power-on found in several lists at the same moment counts once.
    std::set<TDateTime> powerOnMoments;
    for (const auto& list : records.events)
        for (const TIntArch& record : list) {
            const TDateTime at = year.place(record.DateTime);
            widen(summary.firstRecord, lastEvent, at);
            if (record.Event == ecPowerOn)
                powerOnMoments.insert(at);
        }
    summary.lastRecord = lastEvent;
    summary.powerOns = static_cast<int>(powerOnMoments.size());

    summary.dipPeriods = pairDips(oldestFirst(records.list(rkDips), year), coefficient, nominal);
    summary.dips = static_cast<int>(summary.dipPeriods.size());
    for (const DipPeriod& dip : summary.dipPeriods) {
        const auto band = static_cast<std::size_t>(dip.band);
        // A dip without an end still has the default NoBackIn duration and is counted in that
        // column, so the row sums include it.
        ++summary.dipTable[band][static_cast<std::size_t>(dip.duration)];
        ++summary.dipBands[band];
        if (dip.end)
            summary.dipDays += *dip.end - dip.start;
        else
            ++summary.openDips;
        const auto& deepest = summary.deepestDip;
        // Raw values are enough here, as one coefficient scales all the dips of the channel.
        if (!deepest ||
            lowerOrEarlier(dip.record.Value, dip.start, deepest->record.Value, deepest->start))
            summary.deepestDip = dip;
    }

    const std::vector<PlacedEvent> excursions = oldestFirst(records.list(rkExcursions), year);
    summary.excursions = static_cast<int>(
        std::count_if(excursions.begin(), excursions.end(),
                      [](const PlacedEvent& e) { return e.record.Event == ecOutOfTolerance; }));
    summary.periods = pairExcursions(excursions, lastEvent);
    for (const ExcursionPeriod& period : summary.periods) {
        summary.outOfToleranceDays += period.days();
        // Oldest first: a later period of the same length does not replace it.
        if (!summary.longest || period.days() > summary.longest->days())
            summary.longest = period;
    }

    for (const TExtArch& day : records.daily) {
        // Only the date counts here, without the times of the extremes, so the day's own minimum
        // may lie later than lastRecord.
        widen(summary.firstRecord, summary.lastRecord, day.Date);
        const auto& lowest = summary.lowestDay;
        if (!lowest || lowerOrEarlier(day.MinValue, day.Date + day.MinTime, lowest->MinValue,
                                      lowest->Date + lowest->MinTime))
            summary.lowestDay = day;
        // Highest as the lowest of the negated value, so the tie goes the same way.
        const auto& highest = summary.highestDay;
        // With maxima of 230 and 240, -240 is below -230, so the day with 240 wins.
        if (!highest ||
            lowerOrEarlier(-static_cast<int>(day.MaxValue), day.Date + day.MaxTime,
                           -static_cast<int>(highest->MaxValue), highest->Date + highest->MaxTime))
            summary.highestDay = day;
    }
    return summary;
}
