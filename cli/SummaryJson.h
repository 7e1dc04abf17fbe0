#pragma once
// The summary of every channel as JSON for programs: the numbers, and the texts beside them.

#include "data/Archive.h"

#include <QByteArray>
#include <QLocale>

namespace cli {

// Times in ISO 8601 as placed beside the daily values; durations in seconds; volts scaled by
// the channel's coefficient.
QByteArray summaryJson(const TArchive& archive, const TSettingsBlock& settings,
                       const QString& sourceName, const QLocale& locale);

} // namespace cli
