#include "EventYear.h"

#include "DateTime.h"
#include "QV.h"

#include <cmath>

namespace {

constexpr int slackDays = 31;
// A 29 February needs a leap year: at most eight years back (1896 to 1904 is the longest gap).
constexpr int yearsBack = 9;

const TDateTime firstDayOf2000 = encodeDate(QDate(2000, 1, 1));

} // namespace

EventYear::EventYear(std::optional<QDate> newestDaily) {
    if (!newestDaily || !newestDaily->isValid())
        return;
    const QDate limit = newestDaily->addDays(slackDays);
    Limit = encodeDate(limit) + 1.0; // the whole of the last day
    LatestYear = limit.year();
    for (std::size_t day = 0; day < Shift.size(); ++day) {
        const TDateTime stored = firstDayOf2000 + static_cast<double>(day);
        Shift[day] = placeByCalendar(stored) - stored;
    }
}

EventYear EventYear::of(const TArchive& archive) {
    std::optional<QDate> newest;
    for (const auto& list : archive.Daily)
        for (const TExtArch& record : list) {
            const QDate date = dateOf(record.Date);
            if (date.isValid() && (!newest || date > *newest))
                newest = date;
        }
    return EventYear(newest);
}

TDateTime EventYear::place(TDateTime stored) const {
    if (!Limit)
        return stored;
    const double day = std::floor(stored - firstDayOf2000);
    if (day >= 0 && day < static_cast<double>(Shift.size()))
        return stored + Shift[static_cast<std::size_t>(day)];
    return placeByCalendar(stored);
}

TDateTime EventYear::placeByCalendar(TDateTime stored) const {
    const QDate date = dateOf(stored);
    if (!date.isValid())
        return stored;
    const double timeOfDay = stored - encodeDate(date);
    for (int year = LatestYear; year > LatestYear - yearsBack; --year) {
        const QDate moved(year, date.month(), date.day());
        if (!moved.isValid())
            continue;
        const TDateTime placed = encodeDate(moved) + timeOfDay;
        if (placed < *Limit)
            return placed;
    }
    return stored;
}
