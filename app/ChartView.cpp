/*
 * Turns wheel and mouse events into zooming, panning and point texts of the chart held in Current.
 * A press with the left button starts a drag, kept in DragFrom until the release, and each move in
 * between pans by the step since the last one. With no button down, a move looks for a point near
 * the cursor instead. A new chart ends both the drag and the text shown.
 */
#include "ChartView.h"

#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace {

// One wheel notch shows 80 % of the range, or 125 % outwards.
constexpr qreal zoomStep = 0.8;
// How near, in pixels, the cursor must come to a point to show it, and may stray from it
// before its text goes.
constexpr qreal pickRadius = 6;

} // namespace

TChartView::TChartView(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("ChartView"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setMouseTracking(true);
}

// QChartView hands the replaced chart back to its caller, so it is deleted here, after the view
// has let go of it. The first call removes the empty chart the view was made with. The chart given
// must not be the one already on view, and pointers to the old one end here.
void TChartView::SetChart(ChannelChart* chart) {
    QChart* previous = QChartView::chart();
    setChart(chart);
    Current = chart;
    delete previous;
    ShownText.clear();
    DragFrom.reset();
}

// Needs a chart: Current is dereferenced, so the handlers test it before they come here.
QPointF TChartView::chartPosition(QPointF viewPosition) const {
    return Current->mapFromScene(mapToScene(viewPosition.toPoint()));
}

void TChartView::mousePressEvent(QMouseEvent* event) {
    if (Current && event->button() == Qt::LeftButton) {
        DragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TChartView::mouseMoveEvent(QMouseEvent* event) {
    if (!Current) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    if (DragFrom && (event->buttons() & Qt::LeftButton)) {
        const QRectF plot = Current->plotArea();
        const double span = Current->TimeAxis()->max() - Current->TimeAxis()->min();
        const double pixels = event->position().x() - DragFrom->x();
        // A cursor moved 50 pixels to the right, in a plot 500 wide that spans 1000, asks for a
        // pan of -100: the minus makes the data follow the hand. A plot with no width yet is not
        // divided by.
        if (plot.width() > 0)
            Current->PanTime(-pixels * span / plot.width());
        DragFrom = event->position();
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton)
        showPointAt(event->position().toPoint());
}

void TChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (DragFrom && event->button() == Qt::LeftButton) {
        DragFrom.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

// Worked out here rather than from the series' hover signals: those miss a line's points.
void TChartView::showPointAt(QPoint position) {
    // PointAt may find nothing; the empty text tells so, and point.series is dereferenced only
    // after that test.
    const ChannelChart::PointRef point = Current->PointAt(chartPosition(position), pickRadius);
    const QString text = Current->PointText(point.series, point.index);
    if (text.isEmpty()) {
        ShownText.clear();
        QToolTip::hideText();
        return;
    }
    // The same tip is not placed anew at each move, unless it has been hidden meanwhile.
    if (text == ShownText && QToolTip::isVisible())
        return;
    ShownText = text;
    // The tip stays while the cursor is within the pick radius of the point.
    const QPointF at = Current->mapToPosition(point.series->at(point.index), point.series);
    const QPoint centre = mapFromScene(Current->mapToScene(at));
    // A radius of 6 makes a square of 13 by 13 pixels: six on either side and the point's own.
    const int r = static_cast<int>(pickRadius);
    QToolTip::showText(viewport()->mapToGlobal(position), text, viewport(),
                       QRect(centre - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)));
}

void TChartView::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units; a smaller turn, such as 60, gives 0 and the event is left to the
    // parent.
    const int notches = event->angleDelta().y() / 120;
    if (!Current || notches == 0) {
        event->ignore();
        return;
    }
    // Two notches forward give 0.64 of the range, one backward 1.25.
    const double factor = std::pow(zoomStep, notches);
    const QPointF value = Current->mapToValue(chartPosition(event->position()));
    if (event->modifiers() & Qt::ControlModifier)
        Current->ZoomVoltage(factor, value.y());
    else
        Current->ZoomTime(factor, value.x());
    event->accept();
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (Current)
        Current->ShowAll();
    event->accept();
}
