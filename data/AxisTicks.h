#pragma once
// The ticks of a chart's axes, worked out from the visible span alone, so that any drawing of a
// chart (the window, the pictures, a web page) labels its axes alike.
//
// Time: a round step (seconds, minutes, hours, days, months or years) from the span and the
// number of labels that fit; labels say what changes between ticks: the time of day within a
// day (the date in the axis caption), the date at midnight across two days, day and time over
// longer spans, the date, the month, the year. Voltage: steps of 1, 2 or 5 times a power of ten.

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace axis {

struct Tick {
    double at = 0; // milliseconds since the epoch (time), or volts
    QString label;
};

struct TimeTicks {
    std::vector<Tick> ticks; // ascending, within the span, labels unique
    QString caption;         // "Время, 14.03.2026", "Время" or "Дата"
    qint64 stepMs = 0;       // the nominal step; months and years are counted as 30 and 365 days
};

// fromMs..toMs: local time as milliseconds since the epoch; at most maxTicks ticks (at least 2).
TimeTicks timeTicks(double fromMs, double toMs, int maxTicks, const QLocale& locale);

// Ticks at multiples of a round step within from..to, at most maxTicks of them, labelled with
// as many decimals as the step needs.
std::vector<Tick> valueTicks(double from, double to, int maxTicks, const QLocale& locale);
// The round step (1, 2 or 5 times a power of ten) that gives at most maxTicks over span.
double roundStep(double span, int maxTicks);

} // namespace axis
