#pragma once
// Loading the archive file that export and settings read.

#include "data/QV.h"

#include <QString>

namespace cli {

// False, with the reason printed, when the file is missing, unreadable or damaged.
bool loadArchive(TQV& store, const QString& fileName);

} // namespace cli
