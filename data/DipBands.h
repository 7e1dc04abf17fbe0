#pragma once
// Dips classified by residual voltage as a percentage of the channel's nominal voltage, in the
// depth classes of EN 50160's dip table, and by duration. The device's clock counts whole
// seconds, so the duration classes start at "under a second"; both are indicative.

#include "Records.h"

#include <QString>
#include <array>

// Shallow to deep. A dip that the device recorded above 90 % (its lower setpoint may sit
// higher) has a class of its own, so that the classes add up to the number of dips.
enum class DipBand { From90Up, From90To80, From80To70, From70To40, From40To5, Below5 };
constexpr int DipBandCount = 6;

// Short to long, then the dips whose "Вход в допуск" the dip list does not hold.
enum class DipDuration { Under1s, From1To5s, From5To60s, Over60s, NoBackIn };
constexpr int DipDurationCount = 5;

// 220, 220, 110, 27: the voltages of the channel captions.
double nominalVolts(int channel);

// A residual exactly on an edge goes to the shallower class: 80 % is in 90-80 %.
DipBand dipBand(double residualVolts, double nominal);
// The residual as a percentage of nominal.
double percentOfNominal(double volts, double nominal);

// Whole seconds between "Выход за допуск" and "Вход в допуск": 0 is under a second (both in
// one second of the device's clock); an edge goes to the shorter class, as EN 50160 bounds
// its classes from above: 5 s is in 1–5 s, 60 s in 5–60 s.
DipDuration dipDuration(long long seconds);

// "90 % и выше", "90–80 %", "80–70 %", "70–40 %", "40–5 %", "ниже 5 %".
QString dipBandCaption(DipBand band);
// "менее 1 с", "1–5 с", "5–60 с", "более 60 с", "без «Вход в допуск»".
QString dipDurationCaption(DipDuration duration);
