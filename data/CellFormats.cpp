/*
 * Appends dates, times and numbers to cell texts with patterns taken apart once per locale, and
 * falls back on the per-cell functions where a pattern cannot be used. The constructor tries both
 * patterns on sample values and compares the texts with those of the per-cell functions; one
 * difference turns that pattern off for as long as the object lives. Afterwards the append methods
 * only read this state and choose the way for each value.
 */
#include "CellFormats.h"

#include "CellText.h"

#include <array>

namespace cell {

namespace {

// Values that tell apart what the patterns could get wrong: one and two digits in every
// field, morning and afternoon, noon and midnight on a 12-hour clock, a leap day.
constexpr std::array<TDateTime, 4> probes{
    36885.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0, // 25.12.2000 13:45:30
    37626.0 + (5 * 60 + 9) / 86400.0,               // 05.01.2003 00:05:09
    36585.5,                                        // 29.02.2000 12:00:00
    46000.0 + (23 * 3600 + 59 * 60 + 59) / 86400.0, // 9.12.2025 23:59:59
};

} // namespace

// Members are initialised in the order of their declaration, so DateFast and TimeFast must stay
// declared after Date and Time, whose fast() they call.
CellFormats::CellFormats(const QLocale& locale)
    : Locale(locale), Numbers(locale), Date(locale.dateFormat(QLocale::ShortFormat), locale),
      Time(longTimeFormat(locale), locale), DateFast(Date.fast()), TimeFast(Time.fast()) {
    for (const TDateTime probe : probes) {
        // The result is used without a check, so a new probe must be a value that civilOf() can
        // break down.
        const auto civil = civilOf(probe);
        QString text;
        if (DateFast) {
            Date.append(text, *civil);
            DateFast = text == dateText(probe, locale);
        }
        text.clear();
        if (TimeFast) {
            Time.append(text, *civil);
            TimeFast = text == timeText(probe, locale);
        }
    }
}

bool CellFormats::inFastRange(const CivilDateTime& value) {
    return value.year >= 1 && value.year <= 9999;
}

// Takes the value in both forms: the pattern needs the broken-down one, the fallback the original
// number. The caller must pass two forms of the same moment.
void CellFormats::appendDateOf(QString& out, const CivilDateTime& civil, TDateTime value) const {
    if (DateFast && inFastRange(civil))
        Date.append(out, civil);
    else
        out += dateText(value, Locale);
}

void CellFormats::appendTimeOf(QString& out, const CivilDateTime& civil, TDateTime value) const {
    if (TimeFast)
        Time.append(out, civil);
    else
        out += timeText(value, Locale);
}

void CellFormats::appendDateTime(QString& out, TDateTime value) const {
    const auto civil = civilOf(value);
    if (!civil) {
        out += dateTimeText(value, Locale);
        return;
    }
    appendDateOf(out, *civil, value);
    // Midnight leaves the date alone, as dateTimeText() does: 36585.0 gives only the date, while
    // 36585.5 adds a blank and the time 12:00:00.
    if (civil->hour == 0 && civil->minute == 0 && civil->second == 0)
        return;
    out += u' ';
    appendTimeOf(out, *civil, value);
}

void CellFormats::appendDate(QString& out, TDateTime value) const {
    if (const auto civil = civilOf(value))
        appendDateOf(out, *civil, value);
    else
        out += dateText(value, Locale);
}

// The year is not checked on this path, since a time of day does not show it.
void CellFormats::appendTime(QString& out, double dayFraction) const {
    if (const auto civil = civilOf(dayFraction))
        appendTimeOf(out, *civil, dayFraction);
    else
        out += timeText(dayFraction, Locale);
}

// Both factors are widened before multiplying, so the product is not rounded to float first. A raw
// value of 2304 with a coefficient of 0.1 gives 230.4, with the locale's separator.
void CellFormats::appendValue(QString& out, uint16_t raw, float coefficient) const {
    Numbers.appendFixed(out, static_cast<double>(raw) * static_cast<double>(coefficient), 1);
}

void CellFormats::appendCoefficient(QString& out, float coefficient) const {
    Numbers.appendFixed(out, static_cast<double>(coefficient), 2);
}

} // namespace cell
