#pragma once
// The JSON of /api/: the fleet, and a monitor's records for a period with real years, values
// in volts (the raw value times the coefficient of the device's settings).

#include "FleetStatus.h"
#include "Period.h"

#include <QByteArray>

namespace web {

QByteArray fleetJson(const std::vector<FleetRow>& rows, QDate today);

// The lists of the device named by their indexes.
QByteArray recordsJson(const QString& name, const Period& period,
                       const history::DeviceHistory& device, const std::vector<int>& lists);

} // namespace web
