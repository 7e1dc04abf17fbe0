#pragma once
// The summary of every channel as JSON for programs: the numbers, and the texts beside them.

#include "data/Archive.h"

#include <QByteArray>
#include <QLocale>

namespace cli {

// Times in ISO 8601 as placed beside the daily values; durations in whole seconds; volts as
// the device scales them (its float reading times its float coefficient), with the fewest
// digits that read back to the same float. Each record counts once, however often its file
// was opened; copiesSetAside says how many were left out.
QByteArray summaryJson(const TArchive& archive, const TSettingsBlock& settings,
                       const QString& sourceName, const QLocale& locale);

} // namespace cli
