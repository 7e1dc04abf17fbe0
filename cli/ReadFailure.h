#pragma once
// Why a read failed, for the operator: the port that could not be opened (with what to do
// about it), or the reply that was not a valid one.

#include "serial/ComDriver.h"

#include <QString>

namespace cli {

// For the driver's result of the failed transaction (1, 2 or 3), read in or after its
// completion; port is how messages name it.
QString failureText(uint8_t result, const TComDriver& driver, const QString& port);

} // namespace cli
