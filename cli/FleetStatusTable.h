#pragma once
// history --status: where each monitor of the fleet stands, as a table or json.

#include "TableFormat.h"

#include "fleet/FleetFile.h"
#include "history/HistoryDatabase.h"

namespace cli {

// Prints the status at this moment; 0 when no monitor is overdue, 1 when one is, or the exit
// status of a history that failed.
int printFleetStatus(history::HistoryDatabase& database, const fleet::Fleet& fleet,
                     TableFormat format);

} // namespace cli
