#pragma once
// Archive files for the history tests, written as the program writes them.

#include "data/Archive.h"
#include "data/Records.h"

#include <QString>

namespace testhistory {

// False when the archive cannot be encoded or the file not written.
bool writeArchiveFile(const QString& path, const TArchive& archive,
                      const TSettingsBlock& settings = {});

} // namespace testhistory
