#pragma once
// The largest archive the benchmarks use: the lists of a full whole-device read, repeated to
// 790 000 records (about 23 MB as a file).

#include "data/ArchiveFile.h"

#include <QString>

namespace bench {

constexpr std::size_t largeRecordsPerList = 49375; // 16 lists: 790 000 records

archivefile::Content largeContent();
// Writes it as an archive file; false when it cannot.
bool writeLargeArchive(const QString& path);

} // namespace bench
