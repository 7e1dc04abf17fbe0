#pragma once
// The fleet page: one row per monitor of the history.

#include "FleetStatus.h"
#include "PageLayout.h"

#include <QLocale>

namespace web {

QString fleetPage(const std::vector<FleetRow>& rows, QDate today, const QLocale& locale,
                  PageFrame frame);

} // namespace web
