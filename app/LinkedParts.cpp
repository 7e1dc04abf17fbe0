// Linked into a program, the window's parts are used from the program itself and no module
// is opened: the tests reach into the chart window's controls this way.
#include "PartEntries.h"
#include "WindowParts.h"

namespace {

const bool Linked = [] {
    linkWindowParts({&zidaveMakeChartWindow, &zidaveMakeHistoryAccess});
    return true;
}();

} // namespace
