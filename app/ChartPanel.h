#pragma once
// The "Графики" window as the main window knows it. The window itself lives in a module of its
// own (it needs Qt Charts), so the main window reaches it through this base only.

#include <QString>
#include <QWidget>
#include <functional>

class TChartPanel : public QWidget {
public:
    using QWidget::QWidget;

    // Where the records came from: an archive file, a device or the history; empty after "Новый".
    std::function<QString()> Source;

    // Rebuilds the chart and the summary of the channel on view from the store, if shown.
    virtual void Refresh() = 0;
};
