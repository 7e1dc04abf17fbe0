#pragma once
// Loading the archive file that export and settings read: the file parser alone, without a
// store and its serial driver.

#include "data/ArchiveFile.h"

#include <QString>
#include <optional>

namespace cli {

// "-" is standard input. Empty, with the reason printed, when the file is missing, may not be
// read, is too large to be an archive or is damaged (where it ends too soon).
std::optional<archivefile::Content> loadArchive(const QString& fileName);

} // namespace cli
