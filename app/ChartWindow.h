#pragma once
// The "Графики" window: a channel's chart with its own channel tabs, and the channel's summary
// ("Сводка") and its dips by residual voltage and duration under it. It reads the store whenever it
// is refreshed and shows copies, so a read that changes the store does not pull the chart from
// under the operator.

#include "ChartView.h"
#include "data/QV.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <functional>

class TChartWindow : public QWidget {
public:
    TChartWindow(const TQV& store, QLocale locale, QWidget* parent = nullptr);

    QTabBar* ChannelTabs;
    TChartView* View;
    QPushButton* SaveButton;
    QLabel* SummaryTitle;
    QTableWidget* SummaryTable;
    QLabel* DipTableTitle;
    QTableWidget* DipTable; // residual voltage by duration
    QLabel* DipClassNote;

    // The chosen path, or empty when the operator cancels; a test's seam.
    std::function<QString()> ChooseSaveFile;

    // Rebuilds the chart and the summary of the channel on view from the store, if shown.
    void Refresh();
    // "Сохранить график": the chart as on view, PNG or SVG by the chosen name.
    void SaveChart();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TQV& Store;
    QLocale Locale;

    void rebuild();
};
