#pragma once
// The lists of an archive as the window's grids show them.

#include "TextTable.h"

#include "data/QV.h"

#include <QLocale>

namespace cli {

// "Выходы за допуск / Канал 2 - 220 В" for list 5.
QString listTitle(int listIndex);
// The grid of a list: header row and one row per record, in list order, scaled by the
// coefficient of the list's channel.
TextTable archiveTable(const TQV& store, int listIndex, const QLocale& locale);

} // namespace cli
