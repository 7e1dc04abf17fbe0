#pragma once
// An archive as JSON for programs: the raw values of the settings and of every record, beside
// the texts that the window shows for them.

#include "data/QV.h"

#include <QByteArray>
#include <QLocale>
#include <vector>

namespace cli {

// Date-times in ISO 8601 ("2000-12-25T13:45:30") next to their raw day counts; values raw and
// scaled by the channel's coefficient; "cells" as the grid row.
QByteArray archiveJson(const TQV& store, const std::vector<int>& listIndexes,
                       const QString& sourceName, const QLocale& locale);

} // namespace cli
