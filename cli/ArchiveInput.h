#pragma once
// Loading the archive file that export and settings read: the file parser alone, without a
// store and its serial driver.

#include "data/ArchiveFile.h"

#include <QString>
#include <optional>

namespace cli {

// Empty, with the reason printed, when the file is missing, unreadable or damaged.
std::optional<archivefile::Content> loadArchive(const QString& fileName);

} // namespace cli
