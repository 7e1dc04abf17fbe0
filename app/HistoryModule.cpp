// The module of the history of reads.
#include "KeptHistory.h"
#include "PartEntries.h"

THistoryAccess* zidaveMakeHistoryAccess() {
    return new TKeptHistory;
}
