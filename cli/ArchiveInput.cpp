#include "ArchiveInput.h"

#include "Output.h"

#include "data/ArchiveFileRead.h"

namespace cli {

std::optional<archivefile::Content> loadArchive(const QString& fileName) {
    auto content = archivefile::readFile(fileName);
    if (!content)
        printMessage(
            QStringLiteral("cannot read the archive file %1 (missing, unreadable or damaged)")
                .arg(fileName));
    return content;
}

} // namespace cli
