#pragma once
// The lists of an archive that an export writes, as the window's grids show them.

#include "data/ArchiveFile.h"
#include "data/ListTable.h"

#include <QLocale>
#include <vector>

namespace cli {

// The tables of the lists named, in that order; their records are moved out of the content.
std::vector<cell::ListTable> archiveTables(archivefile::Content& content,
                                           const std::vector<int>& listIndexes,
                                           const QLocale& locale);

} // namespace cli
