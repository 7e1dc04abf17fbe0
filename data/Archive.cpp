/*
 * Serves all record lists through one index: an index below EventListCount picks from Events, a
 * higher one from Daily after EventListCount is taken off, so that list 13 is Daily[1]. An index
 * out of range counts 0 and clears nothing.
 */
#include "Archive.h"

std::size_t TArchive::Count(int listIndex) const {
    if (listIndex < 0 || listIndex >= ListCount)
        return 0;
    return IsDailyList(listIndex) ? Daily[listIndex - EventListCount].size()
                                  : Events[listIndex].size();
}

void TArchive::ClearList(int listIndex) {
    if (listIndex < 0 || listIndex >= ListCount)
        return;
    if (IsDailyList(listIndex))
        Daily[listIndex - EventListCount].clear();
    else
        Events[listIndex].clear();
}

void TArchive::ClearAll() {
    for (int i = 0; i < ListCount; ++i)
        ClearList(i);
}
