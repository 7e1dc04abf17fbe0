#pragma once
// The tables of the history and their version. The program creates them, migrates an older
// version step by step, and refuses, without a change, a database of a newer version.

#include "HistoryStatus.h"

namespace history {

class HistoryDatabase;

constexpr int SchemaVersion = 2;

// Checks the version; with create, makes or migrates the tables in one transaction (other
// programs that open the same database at once wait for it).
Status prepareSchema(HistoryDatabase& database, bool create);

} // namespace history
