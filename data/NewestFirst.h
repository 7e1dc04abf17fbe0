#pragma once
// Sorting of record lists into the order the store keeps them in, newest first.

#include "Records.h"

#include <vector>

// Newest first: 1 if a is older than b, -1 if newer, 0 if equal.
int CompareNewestFirst(const TIntArch& a, const TIntArch& b);
int CompareNewestFirst(const TExtArch& a, const TExtArch& b);

void sortNewestFirst(std::vector<TIntArch>& list);
void sortNewestFirst(std::vector<TExtArch>& list);
