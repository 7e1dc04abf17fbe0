#pragma once
// The parts of the window that its first frame does not need: the "Графики" window and the
// history of reads. Each is opened on first use from a module beside the program, so that
// starting the window loads neither Qt Charts nor Qt SQL and the database clients; a program
// that links the parts in (the tests) hands them over with linkWindowParts.

#include "ChartPanel.h"
#include "HistoryAccess.h"

#include <QLocale>
#include <memory>

class TQV;

struct WindowParts {
    TChartPanel* (*makeChartWindow)(const TQV& store, const QLocale& locale,
                                    QWidget* parent) = nullptr;
    THistoryAccess* (*makeHistoryAccess)() = nullptr;
};

// The parts linked into this program; a part left null is opened from its module.
void linkWindowParts(const WindowParts& parts);

// Null, with the reason in error, when the part's module cannot be opened.
TChartPanel* makeChartWindow(const TQV& store, const QLocale& locale, QWidget* parent,
                             QString& error);
std::unique_ptr<THistoryAccess> makeHistoryAccess(QString& error);
