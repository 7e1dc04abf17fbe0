#pragma once
// The entries of the window's two modules, looked up by name when a module is opened.

#include <QtGlobal>

class QLocale;
class QWidget;
class TChartPanel;
class THistoryAccess;
class TQV;

extern "C" {
Q_DECL_EXPORT TChartPanel* zidaveMakeChartWindow(const TQV& store, const QLocale& locale,
                                                 QWidget* parent);
Q_DECL_EXPORT THistoryAccess* zidaveMakeHistoryAccess();
}
