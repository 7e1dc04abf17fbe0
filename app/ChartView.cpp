#include "ChartView.h"

#include <QCursor>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace {

// One wheel notch shows 80 % of the range, or 125 % outwards.
constexpr qreal zoomStep = 0.8;
// How near, in pixels, the cursor must come to a point to show it.
constexpr qreal pickRadius = 6;

} // namespace

TChartView::TChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("ChartView"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
}

void TChartView::SetChart(ChannelChart* chart) {
    QChart* previous = QChartView::chart();
    setChart(chart);
    Current = chart;
    delete previous;
    ShownText.clear();
}

void TChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    if (Current && event->buttons() == Qt::NoButton)
        showPointAt(event->position().toPoint());
}

// Worked out here rather than from the series' hover signals: those miss a line's points.
void TChartView::showPointAt(QPoint position) {
    const ChannelChart::PointRef point =
        Current->PointAt(Current->mapFromScene(mapToScene(position)), pickRadius);
    const QString text = Current->PointText(point.series, point.index);
    if (text == ShownText)
        return;
    ShownText = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(viewport()->mapToGlobal(position), text, this);
}

void TChartView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (!Current || notches == 0) {
        event->ignore();
        return;
    }
    const qreal factor = std::pow(zoomStep, notches);
    const QRectF area = Current->plotArea();
    const QPointF at = Current->mapFromScene(mapToScene(event->position().toPoint()));
    // The point under the cursor stays where it is.
    const QRectF zoomed(at.x() - (at.x() - area.left()) * factor,
                        at.y() - (at.y() - area.top()) * factor, area.width() * factor,
                        area.height() * factor);
    Current->zoomIn(zoomed);
    event->accept();
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (Current)
        Current->zoomReset();
    event->accept();
}
