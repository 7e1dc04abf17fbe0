#pragma once
// An archive as JSON for programs: the raw values of the settings and of every record, beside
// the texts that the window shows for them. Written record by record, as the indented document
// that QJsonDocument would make of it.

#include "ChunkedOutput.h"

#include "data/ListTable.h"

#include <QString>
#include <vector>

namespace cli {

// Date-times in ISO 8601 ("2000-12-25T13:45:30") next to their raw day counts; values raw and
// scaled by the channel's coefficient; "cells" as the grid row. False once the output failed.
bool writeJson(const std::vector<cell::ListTable>& tables, const TSettingsBlock& settings,
               const QString& sourceName, ChunkedOutput& out);

} // namespace cli
