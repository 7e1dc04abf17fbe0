/*
 * Works out where the ticks of a chart's axes fall and what their labels say. For time,
 * timeTicks() takes the first step of an ascending table that gives few enough ticks, firstTick()
 * aligns it to the local calendar, and nextTick() advances it to the end of the span. For values,
 * roundStep() picks the step and valueTicks() places its multiples. No state is kept between
 * calls.
 */
#include "AxisTicks.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace axis {

namespace {

constexpr qint64 second = 1000;
constexpr qint64 minute = 60 * second;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;

// The order counts: timeTicks() takes every unit up to Hour as a time of day by comparison.
enum class Unit { Second, Minute, Hour, Day, Month, Year };

struct Step {
    Unit unit;
    int count;
    // Used to choose a step and to report it. Ticks of months and years are placed by the calendar
    // instead, as their real lengths differ: three months count as 90 days here.
    qint64 nominalMs() const {
        switch (unit) {
        case Unit::Second:
            return count * second;
        case Unit::Minute:
            return count * minute;
        case Unit::Hour:
            return count * hour;
        case Unit::Day:
            return count * day;
        case Unit::Month:
            return count * 30 * day;
        case Unit::Year:
            break;
        }
        return count * 365 * day;
    }
};

// Steps below a day divide the day, so ticks fall on round local times: 00, 15, 30, 45 ...
const std::array<Step, 25> steps{
    {{Unit::Second, 1},  {Unit::Second, 2},  {Unit::Second, 5},  {Unit::Second, 10},
     {Unit::Second, 15}, {Unit::Second, 30}, {Unit::Minute, 1},  {Unit::Minute, 2},
     {Unit::Minute, 5},  {Unit::Minute, 10}, {Unit::Minute, 15}, {Unit::Minute, 30},
     {Unit::Hour, 1},    {Unit::Hour, 2},    {Unit::Hour, 3},    {Unit::Hour, 6},
     {Unit::Hour, 12},   {Unit::Day, 1},     {Unit::Day, 2},     {Unit::Day, 7},
     {Unit::Day, 14},    {Unit::Month, 1},   {Unit::Month, 3},   {Unit::Month, 6},
     {Unit::Year, 1}}};

// floor() takes a fraction to the earlier millisecond before the epoch as well, where a plain cast
// would go towards zero: -0.5 becomes -1.
QDateTime local(double ms) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(ms)));
}

// The first tick at or after from.
QDateTime firstTick(const QDateTime& from, Step step, int yearStep) {
    const QDate date = from.date();
    switch (step.unit) {
    case Unit::Second:
    case Unit::Minute:
    case Unit::Hour: {
        // Counted from the local midnight, so that the ticks fall on round times of day.
        const QDateTime midnight(date, QTime(0, 0));
        const qint64 stepMs = step.nominalMs();
        const qint64 since = midnight.msecsTo(from);
        // Rounds up to a whole step. From 10:07 with steps of 15 minutes, 36420000 ms since
        // midnight become 41 steps, 36900000 ms, which is 10:15; a time already on a step stays.
        return midnight.addMSecs((since + stepMs - 1) / stepMs * stepMs);
    }
    case Unit::Day: {
        QDateTime tick(date, QTime(0, 0));
        if (tick < from)
            tick = tick.addDays(1);
        // Steps of 7 and 14 days move on to a Monday: a Wednesday adds (8 - 3) % 7 = 5 days, a
        // Monday adds 0.
        if (step.count % 7 == 0) // weeks start on Monday
            tick = tick.addDays((8 - tick.date().dayOfWeek()) % 7);
        return tick;
    }
    case Unit::Month: {
        // Goes back to the start of the step within the year, then forward until the span is
        // reached. For 14 May and steps of three months, month0 is 3, so the tick starts at 1
        // April and moves to 1 July.
        const int month0 = (date.month() - 1) / step.count * step.count;
        QDateTime tick(QDate(date.year(), month0 + 1, 1), QTime(0, 0));
        while (tick < from)
            tick = tick.addMonths(step.count);
        return tick;
    }
    case Unit::Year:
        break;
    }
    // Aligned to multiples of the step: mid-2023 with steps of 5 starts at 2020 and moves on to
    // 2025.
    QDateTime tick(QDate(date.year() / yearStep * yearStep, 1, 1), QTime(0, 0));
    while (tick < from)
        tick = tick.addYears(yearStep);
    return tick;
}

// Days, months and years advance by the calendar, so ticks stay at local midnight even when
// daylight saving makes a day longer or shorter. Steps below a day add a fixed number of
// milliseconds.
QDateTime nextTick(const QDateTime& tick, Step step, int yearStep) {
    switch (step.unit) {
    case Unit::Second:
    case Unit::Minute:
    case Unit::Hour:
        return tick.addMSecs(step.nominalMs());
    case Unit::Day:
        return tick.addDays(step.count);
    case Unit::Month:
        return tick.addMonths(step.count);
    case Unit::Year:
        break;
    }
    return tick.addYears(yearStep);
}

QString shortDate(const QLocale& locale) {
    return locale.dateFormat(QLocale::ShortFormat);
}

// The day and month of the locale's short date, without the year: "dd.MM", "M/d".
QString dayAndMonth(const QLocale& locale) {
    QString format = shortDate(locale);
    // "yyyy" must be tried first, because "yy" is found inside it too. In "dd.MM.yyyy" the year is
    // at 6, so five characters go from 5 on and "dd.MM" is left; a leading year, as in
    // "yyyy-MM-dd", takes the separator after it.
    for (const QString& year : {QStringLiteral("yyyy"), QStringLiteral("yy")}) {
        const qsizetype at = format.indexOf(year);
        if (at < 0)
            continue;
        // The year and the separator next to it.
        if (at > 0)
            format.remove(at - 1, year.size() + 1);
        else
            format.remove(0, year.size() + 1);
        break;
    }
    return format;
}

} // namespace

// maxTicks ticks have maxTicks - 1 gaps between them. A span of 47 with 6 ticks gives raw 9.4 and
// power 1; the factors 1, 2 and 5 are too small, so the step is 10.
double roundStep(double span, int maxTicks) {
    const double raw = span / std::max(maxTicks - 1, 1);
    // Written as a negation so that NaN is caught along with zero and negative spans; all of these
    // and infinity give a step of 1.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The small tolerance keeps a raw step that is a rounding error above a round one from going
    // up to the next factor.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw * (1 - 1e-9))
            return factor * power;
    return 10 * power;
}

std::vector<Tick> valueTicks(double from, double to, int maxTicks, const QLocale& locale) {
    std::vector<Tick> ticks;
    if (!(to > from))
        return ticks;
    const double step = roundStep(to - from, maxTicks);
    // A step of 0.5 has a logarithm of about -0.3, which floors to -1 and gives one decimal; a
    // step of 20 gives none. The 1e-9 guards against a logarithm that lands just below a whole
    // number and would add a decimal.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    // Each value is n * step, not a running sum, so rounding errors do not build up. The
    // tolerances keep ticks that lie on either end of the span.
    for (double n = std::ceil(from / step - 1e-9); n * step <= to + step * 1e-9; n += 1) {
        const double value = n * step;
        // ceil() can give a negative zero, which would be labelled with a minus sign; it is
        // replaced by plain zero.
        ticks.push_back({value, locale.toString(value == 0 ? 0.0 : value, 'f', decimals)});
    }
    return ticks;
}

TimeTicks timeTicks(double fromMs, double toMs, int maxTicks, const QLocale& locale) {
    TimeTicks result;
    maxTicks = std::max(maxTicks, 2);
    if (!(toMs > fromMs))
        return result;
    const double span = toMs - fromMs;
    // The comparison is strict because a span of n whole steps can hold n + 1 ticks. For 24 hours
    // and 8 ticks, steps of 3 hours give 8 and are refused, so 6 hours are taken.
    const auto fits = [&](qint64 stepMs) { return span / static_cast<double>(stepMs) < maxTicks; };
    const auto found = std::find_if(steps.begin(), steps.end(),
                                    [&](const Step& s) { return fits(s.nominalMs()); });
    const Step step = found != steps.end() ? *found : steps.back();
    int yearStep = 1;
    // Spans too long for yearly ticks. yearStep changes only while its present value does not fit:
    // 30 years with 8 ticks go from 1 to 2 to 5, where 6 is below 8, and stay there. It ends at
    // 1000 at the latest.
    if (found == steps.end())
        for (const int years : {2, 5, 10, 20, 50, 100, 200, 500, 1000})
            if (!fits(yearStep * 365 * day))
                yearStep = years;
    result.stepMs = step.unit == Unit::Year ? yearStep * 365 * day : step.nominalMs();

    const QDateTime from = local(fromMs);
    const QDateTime to = local(toMs);
    // Decides both the labels and the caption: within one date the caption carries the date, so
    // the labels need only the time.
    const bool withinDay = from.date() == to.date();
    const bool underDay = span < static_cast<double>(day);
    const QString timeFormat =
        step.unit == Unit::Second ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    const QString date = shortDate(locale);
    const auto label = [&](const QDateTime& tick) {
        switch (step.unit) {
        case Unit::Second:
        case Unit::Minute:
        case Unit::Hour:
            if (withinDay)
                return locale.toString(tick, timeFormat);
            if (underDay) // across one midnight: the date where it changes
                return tick.time() == QTime(0, 0) ? locale.toString(tick.date(), date)
                                                  : locale.toString(tick, timeFormat);
            return locale.toString(tick, dayAndMonth(locale) + u' ' + timeFormat);
        case Unit::Day:
            return locale.toString(tick.date(), date);
        case Unit::Month:
            return locale.toString(tick.date(), QStringLiteral("MMM yyyy"));
        case Unit::Year:
            break;
        }
        return locale.toString(tick.date(), QStringLiteral("yyyy"));
    };
    const bool timeOfDay = step.unit <= Unit::Hour;
    result.caption = !timeOfDay ? QStringLiteral("Дата")
                     : withinDay ? QStringLiteral("Время, ") + locale.toString(from.date(), date)
                                 : QStringLiteral("Время");
    QSet<QString> seen;
    // An invalid date ends the loop as well, since comparing it with the end would not be
    // reliable.
    for (QDateTime tick = firstTick(from, step, yearStep); tick.isValid() && tick <= to;
         tick = nextTick(tick, step, yearStep)) {
        QString text = label(tick);
        // An hour that daylight saving repeats would give a label twice.
        if (seen.contains(text))
            continue;
        seen.insert(text);
        result.ticks.push_back({static_cast<double>(tick.toMSecsSinceEpoch()), std::move(text)});
    }
    return result;
}

} // namespace axis
