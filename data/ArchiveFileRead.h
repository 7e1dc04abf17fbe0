#pragma once
// Reading an archive file from disk with the parser alone: no store, no driver, no threads.

#include "ArchiveFile.h"

#include <QString>
#include <optional>

namespace archivefile {

// Empty when the file cannot be opened or read, is larger than any archive, or does not hold
// a whole archive.
std::optional<Content> readFile(const QString& fileName);

} // namespace archivefile
