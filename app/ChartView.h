#pragma once
// The view of a channel chart: the wheel zooms about the cursor, a dragged rectangle zooms
// into it, a double click shows the whole range again; a point under the cursor shows its
// record's grid texts.

#include "chart/ChannelChart.h"

#include <QChartView>

class TChartView : public QChartView {
public:
    explicit TChartView(QWidget* parent = nullptr);

    // Takes the chart; the one shown before is deleted.
    void SetChart(ChannelChart* chart);
    ChannelChart* Chart() const { return Current; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ChannelChart* Current = nullptr;

    QString ShownText;

    void showPointAt(QPoint position);
};
