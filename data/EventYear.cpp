#include "EventYear.h"

#include "Archive.h"
#include "DateTime.h"

#include <cmath>

namespace {

constexpr int decodedYear = 2000;
constexpr int slackDays = 31;
// A 29 February needs a leap year: at most eight years back (1896 to 1904 is the longest gap).
constexpr int yearsBack = 9;

const TDateTime firstDayOf2000 = encodeDate(QDate(decodedYear, 1, 1));

std::optional<QDate> newestDailyDate(const TArchive& archive) {
    std::optional<QDate> newest;
    for (const auto& list : archive.Daily)
        for (const TExtArch& record : list) {
            const QDate date = dateOf(record.Date);
            if (date.isValid() && (!newest || date > *newest))
                newest = date;
        }
    return newest;
}

} // namespace

EventYear::EventYear(std::optional<QDate> newestDaily)
    : EventYear(newestDaily && newestDaily->isValid() ? newestDaily->addDays(slackDays) : QDate(),
                std::nullopt) {}

EventYear::EventYear(QDate limitDate, std::optional<QTime> limitTime)
    : LimitDate(limitDate), LimitTime(limitTime) {
    if (!LimitDate.isValid())
        return;
    for (std::size_t day = 0; day < Shift.size(); ++day) {
        const QDate date = QDate(decodedYear, 1, 1).addDays(static_cast<qint64>(day));
        Shift[day] = placeByCalendar(date, 0.0, QTime(0, 0)) - encodeDate(date);
    }
}

EventYear EventYear::atRead(TDateTime readAt) {
    const QDate date = dateOf(readAt);
    if (!date.isValid())
        return EventYear();
    return EventYear(date, timeOf(readAt));
}

EventYear EventYear::of(const TArchive& archive, std::optional<TDateTime> readAt) {
    if (readAt)
        return atRead(*readAt);
    return EventYear(newestDailyDate(archive));
}

TDateTime EventYear::place(TDateTime stored) const {
    if (!hasReference())
        return stored;
    const double day = std::floor(stored - firstDayOf2000);
    if (!(day >= 0 && day < static_cast<double>(Shift.size())))
        return stored;
    // Exact: the two are within a day of each other.
    const TDateTime dayStart = firstDayOf2000 + day;
    const double timeOfDay = stored - dayStart;
    const QDate date = dateOf(dayStart);
    if (date.month() == LimitDate.month() && date.day() == LimitDate.day())
        return placeByCalendar(date, timeOfDay, timeOf(stored));
    return dayStart + Shift[static_cast<std::size_t>(day)] + timeOfDay;
}

TDateTime EventYear::placeByCalendar(QDate date, double timeOfDay, QTime time) const {
    for (int year = LimitDate.year(); year > LimitDate.year() - yearsBack; --year) {
        const QDate moved(year, date.month(), date.day());
        if (moved.isValid() && notAfterLimit(moved, time))
            // The day moves, the time of day stays exactly as stored.
            return encodeDate(moved) + timeOfDay;
    }
    return encodeDate(date) + timeOfDay;
}

// Compared as wall-clock fields: a change of time zone between the two must not move an event.
bool EventYear::notAfterLimit(QDate date, QTime time) const {
    if (date != LimitDate)
        return date < LimitDate;
    return !LimitTime || time <= *LimitTime;
}
