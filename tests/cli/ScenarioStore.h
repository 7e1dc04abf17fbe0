#pragma once
// What a store must hold after reading a simulator's scenario, worked out from the
// scenario's own terms, not through the decoder.

#include "data/QV.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

TArchive expectedArchive(const sim::ScenarioData& data);
TSettingsBlock expectedSettings(const sim::Settings& settings);

// Same records in each list, whatever the order of equal times; times to within a
// microsecond, since the store sums the daily times in extended precision.
testing::AssertionResult sameRecords(const TArchive& actual, const TArchive& expected);
