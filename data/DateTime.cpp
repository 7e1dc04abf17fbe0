#include "DateTime.h"

#include <cmath>
#include <cstdlib>

namespace {

// Far beyond any date the program meets, and small enough that the milliseconds fit.
constexpr double MaxMagnitudeDays = 1e8;

QDate epoch() {
    return QDate(1899, 12, 30);
}

// The value rounded to the millisecond once, so that date and time agree: 23:59:59.9996
// is midnight of the next day, not 23:59:59 of this one.
bool toMilliseconds(TDateTime value, long long& ms) {
    if (!std::isfinite(value) || std::fabs(value) > MaxMagnitudeDays)
        return false;
    ms = std::llround(value * double(MsPerDay));
    return true;
}

} // namespace

// Before the epoch the whole part counts back while the fraction still runs forward:
// -1.25 is 29 December 1899, 06:00.
QDate dateOf(TDateTime value) {
    long long ms = 0;
    if (!toMilliseconds(value, ms))
        return {};
    return epoch().addDays(ms / MsPerDay);
}

QTime timeOf(TDateTime value) {
    long long ms = 0;
    if (!toMilliseconds(value, ms))
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(std::llabs(ms) % MsPerDay));
}

TDateTime encodeDate(QDate date) {
    return date.isValid() ? TDateTime(epoch().daysTo(date)) : 0;
}

TDateTime encodeDateTime(QDate date, QTime time) {
    const TDateTime days = encodeDate(date);
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / double(MsPerDay) : 0;
    return days < 0 ? days - fraction : days + fraction;
}

TDateTime toTDateTime(const QDateTime& local) {
    return encodeDateTime(local.date(), local.time());
}
