#pragma once
// The view of a channel chart: the wheel zooms time about the cursor (the voltage range follows
// the data in view), with Ctrl it zooms voltage; dragging pans in time; a double click shows
// the whole range again; a point under the cursor shows its moment and its record's grid texts
// for as long as the cursor stays within a few pixels of it.

#include "chart/ChannelChart.h"

#include <QChartView>
#include <optional>

class TChartView : public QChartView {
public:
    explicit TChartView(QWidget* parent = nullptr);

    // Takes the chart; the one shown before is deleted.
    void SetChart(ChannelChart* chart);
    ChannelChart* Chart() const { return Current; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ChannelChart* Current = nullptr;

    QString ShownText;
    // Where a drag last was, while the left button is down.
    std::optional<QPointF> DragFrom;

    QPointF chartPosition(QPointF viewPosition) const;
    void showPointAt(QPoint position);
};
