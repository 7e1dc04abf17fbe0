// The module of the "Графики" window.
#include "ChartWindow.h"
#include "PartEntries.h"

TChartPanel* zidaveMakeChartWindow(const TQV& store, const QLocale& locale, QWidget* parent) {
    return new TChartWindow(store, locale, parent);
}
