#pragma once
// The sixteen record lists of the store, by list index. They stand apart from the store and
// its driver, so that a file can be read and shown without a serial line.

#include "Records.h"

#include <array>
#include <cstddef>
#include <vector>

struct TArchive {
    std::array<std::vector<TIntArch>, EventListCount> Events; // lists 0..11
    std::array<std::vector<TExtArch>, DailyListCount> Daily;  // lists 12..15

    std::size_t Count(int listIndex) const;
    void ClearList(int listIndex);
    void ClearAll();
    bool operator==(const TArchive&) const = default;
};
