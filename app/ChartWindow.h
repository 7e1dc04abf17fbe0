#pragma once
// The "Графики" window: a channel's chart with its own channel tabs, and the channel's summary
// ("Сводка") and its dips by residual voltage and duration under it. It reads the store whenever it
// is refreshed and shows copies, so a read that changes the store does not pull the chart from
// under the operator.

#include "ChartPanel.h"
#include "ChartView.h"
#include "data/QV.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <functional>

class TChartWindow : public TChartPanel {
public:
    TChartWindow(const TQV& store, const QLocale& locale, QWidget* parent = nullptr);

    QTabBar* ChannelTabs;
    TChartView* View;
    QPushButton* SaveButton;
    QLabel* SummaryTitle;
    QTableWidget* SummaryTable;
    QLabel* DipTableTitle;
    QTableWidget* DipTable; // residual voltage by duration
    QLabel* DipClassNote;
    QLabel* SaveMessage; // the outcome of the last "Сохранить график"

    // The chosen path, or empty when the operator cancels; a test's seam. It is offered a name
    // from the source, the channel and the period in view, in the folder of the last save or
    // else of the archive file.
    std::function<QString(const QString& suggested)> ChooseSaveFile;

    void Refresh() override;
    // "Сохранить график": the chart as on view, PNG or SVG by the chosen name, captioned with
    // the source and the period.
    void SaveChart();
    QString SuggestedSaveName() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TQV& Store;
    QLocale Locale;
    QString LastSaveFolder;

    void rebuild();
};
