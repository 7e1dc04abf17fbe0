#pragma once
// Numbers for programs (JSON): a reading as the device scales it, in its own float arithmetic,
// written with the fewest digits that give the same float back: 150 × 1.1 is 165, not
// 165.0000035762787, and the coefficient 1.1 is 1.1.

#include <cstdint>

// The raw reading times the channel's coefficient, both as floats.
float scaledReading(uint16_t raw, float coefficient);

// The double that the shortest decimal text of value reads as; a writer of doubles that
// writes the shortest text of its double (QJsonDocument, cli::json) then writes that text.
// Infinities and NaN stay as they are.
double shortestDecimal(float value);
