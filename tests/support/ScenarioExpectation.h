#pragma once
// What a store must hold after reading a simulator's scenario, worked out from the
// scenario's own terms, not through the decoder.

#include "data/QV.h"
#include "sim/SimDevice.h"

#include <gtest/gtest.h>

TArchive expectedArchive(const sim::ScenarioData& data);
TSettingsBlock expectedSettings(const sim::Settings& settings);

// The same records in list (0..11 the event lists, 12..15 the daily ones) of both, in any
// order; times to within 1e-9 of a day, since the store sums the daily times in extended
// precision.
testing::AssertionResult sameList(const TArchive& actual, const TArchive& expected, int list);
// sameList for every list.
testing::AssertionResult sameRecords(const TArchive& actual, const TArchive& expected);
