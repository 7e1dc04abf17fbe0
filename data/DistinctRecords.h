#pragma once
// A channel's records once each. "Открыть" appends a file's records to the store, so a file
// opened twice, or a file opened over the same read from the history, holds every record twice;
// what is counted or drawn takes each record once, by the history's identity of a record: its
// list, its raw time, its code and its value (a daily record by its list and date).

#include "Records.h"

#include <array>
#include <vector>

struct TArchive;

struct ChannelRecords {
    // By kind rkDips .. rkExcursionValues, in list order (newest first), first copy kept.
    std::array<std::vector<TIntArch>, 3> events;
    std::vector<TExtArch> daily;
    // Records left out because an equal one came before them.
    int copies = 0;

    const std::vector<TIntArch>& list(int kind) const {
        return events[static_cast<std::size_t>(kind)];
    }
};

ChannelRecords distinctRecords(const TArchive& archive, int channel);

// The device's own time of an event: its month, day and time of day in 2000, where decoding
// puts every event; a record that came back from the history with its real year meets its copy
// from a file.
TDateTime rawEventTime(TDateTime time);
