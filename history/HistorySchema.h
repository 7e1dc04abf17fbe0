#pragma once
// The tables of the history and their version. The program creates them, migrates an older
// version step by step, and refuses, without a change, a database of a newer version.

#include "HistoryStatus.h"

namespace history {

class HistoryDatabase;

constexpr int SchemaVersion = 2;
// The version that brought the collector's attempts.
constexpr int AttemptsSchemaVersion = 2;

// Checks the version; with create, makes or migrates the tables in one transaction (other
// programs that open the same database at once wait for it). Without, an older version is read
// as it is: a reader changes nothing. version: what the tables are now.
Status prepareSchema(HistoryDatabase& database, bool create, int& version);

} // namespace history
