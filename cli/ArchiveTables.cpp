/*
 * Builds one table for each list index, in the order given. The records leave the content on the
 * way, so the caller should read them from the tables afterwards.
 */
#include "ArchiveTables.h"

namespace cli {

std::vector<cell::ListTable> archiveTables(archivefile::Content& content,
                                           const std::vector<int>& listIndexes,
                                           const QLocale& locale) {
    std::vector<cell::ListTable> tables;
    tables.reserve(listIndexes.size());
    for (const int listIndex : listIndexes)
        tables.push_back(
            cell::ListTable::takeFrom(content.archive, content.settings, listIndex, locale));
    return tables;
}

} // namespace cli
