#pragma once
// The settings block as the settings page shows it, as plain text.

#include "data/Records.h"

#include <QLocale>
#include <QString>

namespace cli {

// "Адрес прибора: 1", "Период архивации: 1 сек.", then per channel its caption and its four
// lines, indented; LF line ends.
QString settingsText(const TSettingsBlock& settings, const QLocale& locale);

} // namespace cli
