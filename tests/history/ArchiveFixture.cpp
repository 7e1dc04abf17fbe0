/*
 * Encodes an archive with its settings through archivefile::image and writes the result to a file
 * for the history tests.
 */
#include "ArchiveFixture.h"

#include "data/ArchiveFile.h"

#include <QFile>

namespace testhistory {

bool writeArchiveFile(const QString& path, const TArchive& archive,
                      const TSettingsBlock& settings) {
    const auto bytes = archivefile::image(archive, settings);
    QFile file(path);
    // Tests the encoding first, so a failed one creates no file.
    if (!bytes || !file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(bytes->size());
    // A short write counts as a failure too.
    return file.write(reinterpret_cast<const char*>(bytes->data()), size) == size;
}

} // namespace testhistory
