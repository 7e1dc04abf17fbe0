#pragma once
// The device dates its events without a year, so the decoder puts every event in 2000. One
// rule gives each such event its year, for the window's charts and summary, the tool and the
// history alike: the latest year in which its month, day and time are not after a limit. The
// limit is the moment of the read when it is known (every event it holds had happened by
// then); else a month after the device's newest daily date, whose year the daily values carry
// (the slack takes events newer than that day); else there is none and events keep their
// dates. An event of another year already has its year (a store opened from the history).

#include "Records.h"

#include <QDate>
#include <QTime>
#include <array>
#include <optional>

struct TArchive;

class EventYear {
public:
    // The limit is the whole day a month after newestDaily; without one there is no limit.
    explicit EventYear(std::optional<QDate> newestDaily = std::nullopt);
    // The limit is the moment of the read, to the millisecond.
    static EventYear atRead(TDateTime readAt);
    // The two inputs in their order: the read's moment when known, else the newest date of the
    // archive's four daily lists.
    static EventYear of(const TArchive& archive, std::optional<TDateTime> readAt = std::nullopt);

    TDateTime place(TDateTime stored) const;
    bool hasReference() const { return LimitDate.isValid(); }

private:
    EventYear(QDate limitDate, std::optional<QTime> limitTime);

    QDate LimitDate;
    std::optional<QTime> LimitTime; // none: the whole of the limit's day
    // Whole days to add to each day of 2000, where every decoded event lies: placing thousands
    // of events must not mean thousands of calendar look-ups. The limit's own day depends on
    // the time and goes by the calendar.
    std::array<double, 366> Shift{};

    TDateTime placeByCalendar(QDate date, double timeOfDay, QTime time) const;
    bool notAfterLimit(QDate date, QTime time) const;
};
