#include "ArchiveInput.h"

#include "Output.h"

namespace cli {

bool loadArchive(TQV& store, const QString& fileName) {
    if (store.LoadFromFile(fileName))
        return true;
    printMessage(QStringLiteral("cannot read the archive file %1 (missing, unreadable or damaged)")
                     .arg(fileName));
    return false;
}

} // namespace cli
