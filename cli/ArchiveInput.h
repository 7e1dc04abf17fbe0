#pragma once
// Loading the archive file that export and settings read.

#include "data/QV.h"

#include <QString>

namespace cli {

// "-" is standard input. False, with the reason printed, when the file is missing, may not be
// read, is too large to be an archive or is damaged (where it ends too soon).
bool loadArchive(TQV& store, const QString& fileName);

} // namespace cli
