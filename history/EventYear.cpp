#include "EventYear.h"

#include "data/DateTime.h"

namespace history {

namespace {

// The year itself or the nearest earlier one in which month/day exists (29 February).
std::optional<QDate> dateInOrBefore(int year, int month, int day) {
    for (int y = year; y > year - 8; --y)
        if (QDate::isValid(y, month, day))
            return QDate(y, month, day);
    return std::nullopt;
}

} // namespace

std::optional<TDateTime> realEventTime(TDateTime raw, TDateTime readAt) {
    const QDate rawDate = dateOf(raw);
    const QDate readDate = dateOf(readAt);
    if (!rawDate.isValid() || !readDate.isValid())
        return std::nullopt;
    const QTime rawTime = timeOf(raw);
    const double fraction = raw - encodeDate(rawDate);
    const QTime readTime = timeOf(readAt);
    for (int year = readDate.year(); year > readDate.year() - 9;) {
        const auto date = dateInOrBefore(year, rawDate.month(), rawDate.day());
        if (!date)
            return std::nullopt;
        // Compared as wall-clock fields: a time-zone change must not move an event.
        if (*date < readDate || (*date == readDate && rawTime <= readTime))
            // The day moves, the time of day stays exactly as read.
            return encodeDate(*date) + fraction;
        year = date->year() - 1;
    }
    return std::nullopt;
}

} // namespace history
