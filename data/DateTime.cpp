#include "DateTime.h"

#include <cmath>
#include <cstdlib>

namespace {

// Far beyond any date the program meets, and small enough that the milliseconds fit.
constexpr double MaxMagnitudeDays = 1e8;
constexpr long long EpochJulianDay = 2415019;           // 30 December 1899
constexpr long long MarchOfYearZeroJulianDay = 1721120; // 1 March of year 0, proleptic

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

std::optional<CivilDateTime> civilOf(TDateTime value) {
    long long ms = 0;
    if (!toMilliseconds(value, ms))
        return std::nullopt;
    // Days since 1 March of year 0 of the proleptic Gregorian calendar, counted in eras of
    // 400 years, so that leap days fall at the end of each year.
    const long long days = ms / MsPerDay + EpochJulianDay - MarchOfYearZeroJulianDay;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilDateTime t{};
    t.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    t.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    long long year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    if (year <= 0)
        --year;
    t.year = int(year);
    const long long msOfDay = std::llabs(ms) % MsPerDay;
    t.hour = int(msOfDay / 3'600'000);
    t.minute = int(msOfDay / 60'000 % 60);
    t.second = int(msOfDay / 1000 % 60);
    t.millisecond = int(msOfDay % 1000);
    return t;
}
