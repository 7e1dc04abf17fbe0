/*
 * Puts the command line's wording before the text from devices::portOpenProblem.
 */
#include "PortProblem.h"

#include "Text.h"

#include "serial/PortProblem.h"

namespace cli {

QString portOpenProblem(const TComDriver& driver) {
    return Text::tr("cannot open the port %1").arg(devices::portOpenProblem(driver));
}

} // namespace cli
