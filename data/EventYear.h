#pragma once
// The device dates its events without a year, so the store puts every event in 2000. The
// daily values carry their year; to lay both on one time axis, and to pair events across a
// new year, an event is moved into the year that puts it in the twelve months before its
// device's newest daily date (plus a month's slack for events newer than that day).

#include "Records.h"

#include <QDate>
#include <array>
#include <optional>

struct TArchive;

class EventYear {
public:
    // Without a reference the events keep their stored dates.
    explicit EventYear(std::optional<QDate> newestDaily = std::nullopt);
    // The newest date of the four daily lists, if any holds a valid one.
    static EventYear of(const TArchive& archive);

    TDateTime place(TDateTime stored) const;
    bool hasReference() const { return Limit.has_value(); }

private:
    std::optional<TDateTime> Limit;
    int LatestYear = 2000;
    // Days to add to each day of 2000, where every decoded event lies: placing thousands of
    // events must not mean thousands of calendar look-ups.
    std::array<double, 366> Shift{};

    TDateTime placeByCalendar(TDateTime stored) const;
};
