/*
 * Orders event and daily records by descending time through one shared comparison and one sort
 * template.
 */
#include "NewestFirst.h"

#include <algorithm>

namespace {

// The sign is reversed: times 1 and 2 give 1, which places the older record after the newer.
int compareTimes(TDateTime a, TDateTime b) {
    if (a < b)
        return 1;
    if (a > b)
        return -1;
    return 0;
}

template <typename Record> void sortList(std::vector<Record>& list) {
    // std::sort promises no order among records of equal time.
    std::sort(list.begin(), list.end(),
              [](const Record& a, const Record& b) { return CompareNewestFirst(a, b) < 0; });
}

} // namespace

int CompareNewestFirst(const TIntArch& a, const TIntArch& b) {
    return compareTimes(a.DateTime, b.DateTime);
}

int CompareNewestFirst(const TExtArch& a, const TExtArch& b) {
    return compareTimes(a.Date, b.Date);
}

void sortNewestFirst(std::vector<TIntArch>& list) {
    sortList(list);
}

void sortNewestFirst(std::vector<TExtArch>& list) {
    sortList(list);
}
