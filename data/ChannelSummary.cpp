#include "ChannelSummary.h"

#include "EventCodes.h"
#include "EventYear.h"
#include "QV.h"

#include <algorithm>
#include <set>

namespace {

const std::vector<TIntArch>& eventList(const TArchive& archive, int kind, int channel) {
    return archive.Events[static_cast<std::size_t>(ListIndex(kind, channel))];
}

void widen(std::optional<TDateTime>& first, std::optional<TDateTime>& last, TDateTime at) {
    if (!first || at < *first)
        first = at;
    if (!last || at > *last)
        last = at;
}

struct PlacedEvent {
    TDateTime at;
    uint8_t event;
};

// Repeated outs belong to the period that the first one opened; a back-in with nothing open
// closes nothing (its out lies before the archive's oldest record).
std::vector<ExcursionPeriod> pairExcursions(std::vector<PlacedEvent> events,
                                            std::optional<TDateTime> lastRecord) {
    std::stable_sort(events.begin(), events.end(),
                     [](const PlacedEvent& a, const PlacedEvent& b) { return a.at < b.at; });
    std::vector<ExcursionPeriod> periods;
    bool open = false;
    TDateTime openedAt = 0;
    for (const PlacedEvent& e : events) {
        if (e.event == ecOutOfTolerance && !open) {
            open = true;
            openedAt = e.at;
        } else if (e.event == ecBackInTolerance && open) {
            periods.push_back({openedAt, e.at, false});
            open = false;
        }
    }
    if (open)
        periods.push_back({openedAt, std::max(openedAt, lastRecord.value_or(openedAt)), true});
    return periods;
}

} // namespace

ChannelSummary summarizeChannel(const TArchive& archive, const TSettingsBlock& settings,
                                int channel, std::optional<TDateTime> readAt) {
    ChannelSummary summary;
    summary.channel = channel;
    const EventYear year = EventYear::of(archive, readAt);
    const double coefficient =
        static_cast<double>(settings.Coefficient[static_cast<std::size_t>(channel)]);
    const double nominal = nominalVolts(channel);

    std::optional<TDateTime> lastEvent;
    std::set<TDateTime> powerOnMoments;
    for (int kind = rkDips; kind <= rkExcursionValues; ++kind)
        for (const TIntArch& record : eventList(archive, kind, channel)) {
            const TDateTime at = year.place(record.DateTime);
            widen(summary.firstRecord, lastEvent, at);
            if (record.Event == ecPowerOn)
                powerOnMoments.insert(at);
        }
    summary.lastRecord = lastEvent;
    summary.powerOns = static_cast<int>(powerOnMoments.size());

    for (const TIntArch& record : eventList(archive, rkDips, channel)) {
        if (record.Event != ecOutOfTolerance)
            continue;
        ++summary.dips;
        const double volts = record.Value * coefficient;
        ++summary.dipBands[static_cast<std::size_t>(dipBand(volts, nominal))];
        const TDateTime at = year.place(record.DateTime);
        const auto& deepest = summary.deepestDip;
        if (!deepest || record.Value < deepest->record.Value ||
            (record.Value == deepest->record.Value && at < deepest->at))
            summary.deepestDip = PlacedDip{record, at};
    }

    std::vector<PlacedEvent> excursionEvents;
    for (const TIntArch& record : eventList(archive, rkExcursions, channel)) {
        if (record.Event == ecOutOfTolerance)
            ++summary.excursions;
        excursionEvents.push_back({year.place(record.DateTime), record.Event});
    }
    summary.periods = pairExcursions(std::move(excursionEvents), lastEvent);
    for (const ExcursionPeriod& period : summary.periods) {
        summary.outOfToleranceDays += period.days();
        if (!summary.longest || period.days() > summary.longest->days())
            summary.longest = period;
    }

    for (const TExtArch& day : archive.Daily[static_cast<std::size_t>(channel)]) {
        widen(summary.firstRecord, summary.lastRecord, day.Date);
        if (!summary.lowestDay || day.MinValue < summary.lowestDay->MinValue)
            summary.lowestDay = day;
        if (!summary.highestDay || day.MaxValue > summary.highestDay->MaxValue)
            summary.highestDay = day;
    }
    return summary;
}
