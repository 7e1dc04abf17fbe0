#pragma once
// Dips classified by residual voltage as a percentage of the channel's nominal voltage, in the
// depth classes of EN 50160's dip table. The device reports no durations, so the classes are
// indicative only.

#include "Records.h"

#include <QString>
#include <array>

// Shallow to deep. A dip that the device recorded above 90 % (its lower setpoint may sit
// higher) has a class of its own, so that the classes add up to the number of dips.
enum class DipBand { From90Up, From90To80, From80To70, From70To40, From40To5, Below5 };
constexpr int DipBandCount = 6;

// 220, 220, 110, 27: the voltages of the channel captions.
double nominalVolts(int channel);

// A residual exactly on an edge goes to the shallower class: 80 % is in 90-80 %.
DipBand dipBand(double residualVolts, double nominal);
// The residual as a percentage of nominal.
double percentOfNominal(double volts, double nominal);

// "90 % и выше", "90–80 %", "80–70 %", "70–40 %", "40–5 %", "ниже 5 %".
QString dipBandCaption(DipBand band);
