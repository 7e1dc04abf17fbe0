#pragma once
// The legend of a channel chart, under its plot: entries flow into as many rows as the width
// needs, so every text stays whole at any width (Qt's own legend cuts its texts short instead).

#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QPen>
#include <QString>
#include <vector>

class ChartLegend : public QGraphicsItem {
public:
    struct Entry {
        QString text;
        QPen line;     // a line's pen, or Qt::NoPen for a marker
        QImage marker; // a marker's image, or null for a line
    };

    explicit ChartLegend(QGraphicsItem* parent = nullptr);

    void SetEntries(std::vector<Entry> entries);
    void SetFont(const QFont& font);
    // Lays the entries out for a width and returns the height they take.
    qreal LayOut(qreal width);
    // Where each entry's text is drawn, in the item's coordinates: for tests.
    const std::vector<QRectF>& TextRects() const { return TextBoxes; }
    const std::vector<Entry>& Entries() const { return Items; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<Entry> Items;
    std::vector<QRectF> TextBoxes;
    QFont Font;
    QSizeF Size;
};
