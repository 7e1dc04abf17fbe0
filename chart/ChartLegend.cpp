/*
 * Measures the entries' texts, places them in rows and paints each with its symbol on the left.
 * LayOut turns the entries and the font into one text rectangle per entry, and paint derives the
 * symbol positions from those rectangles. LayOut therefore has to run after SetEntries or SetFont,
 * before the next paint.
 */
#include "ChartLegend.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal symbolWidth = 22;
constexpr qreal symbolGap = 4;
constexpr qreal entryGap = 14;

} // namespace

ChartLegend::ChartLegend(QGraphicsItem* parent) : QGraphicsItem(parent) {}

void ChartLegend::SetEntries(std::vector<Entry> entries) {
    prepareGeometryChange();
    Items = std::move(entries);
    // The old rectangles were measured for other texts; with none left, paint draws nothing until
    // LayOut runs again.
    TextBoxes.clear();
}

void ChartLegend::SetFont(const QFont& font) {
    prepareGeometryChange();
    Font = font;
}

qreal ChartLegend::LayOut(qreal width) {
    prepareGeometryChange();
    const QFontMetricsF metrics(Font);
    const qreal lineHeight = metrics.height() + 4;
    TextBoxes.clear();
    qreal x = 0;
    qreal y = 0;
    for (const Entry& entry : Items) {
        const qreal textWidth = metrics.horizontalAdvance(entry.text) + 2;
        const qreal entryWidth = symbolWidth + symbolGap + textWidth;
        // The first entry of a row stays there even if it is wider than the row, so no row is left
        // empty. At width 200, entries 86 wide start at 0 and 100; the third would start at 200
        // and wraps.
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += lineHeight;
        }
        TextBoxes.emplace_back(x + symbolWidth + symbolGap, y, textWidth, lineHeight);
        x += entryWidth + entryGap;
    }
    Size = QSizeF(width, Items.empty() ? 0 : y + lineHeight);
    return Size.height();
}

QRectF ChartLegend::boundingRect() const {
    return QRectF(QPointF(0, 0), Size);
}

void ChartLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setFont(Font);
    for (std::size_t i = 0; i < Items.size() && i < TextBoxes.size(); ++i) {
        const Entry& entry = Items[i];
        const QRectF& text = TextBoxes[i];
        const qreal middle = text.center().y();
        const qreal left = text.left() - symbolGap - symbolWidth;
        if (entry.marker.isNull()) {
            painter->setPen(entry.line);
            painter->drawLine(QPointF(left, middle), QPointF(left + symbolWidth, middle));
        } else {
            const QSizeF size = entry.marker.size();
            painter->drawImage(
                QPointF(left + (symbolWidth - size.width()) / 2, middle - size.height() / 2),
                entry.marker);
        }
        painter->setPen(Qt::black);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    }
    painter->restore();
}
