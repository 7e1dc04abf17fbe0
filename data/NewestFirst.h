#pragma once
// Sorting of record lists into the order the store keeps them in, newest first.

#include "Records.h"

#include <vector>

void sortNewestFirst(std::vector<TIntArch>& list);
void sortNewestFirst(std::vector<TExtArch>& list);
