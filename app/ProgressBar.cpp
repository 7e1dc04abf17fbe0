/*
 * Paints a bar that fills from the left in proportion to a percentage, with a centred caption over
 * it, and passes left presses to a callback. SetPercent stores the value and schedules a repaint,
 * which builds the caption anew from the stored percentage.
 */
#include "ProgressBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TglProgress::TglProgress(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TglProgress::SetPercent(int value) {
    const int bounded = std::clamp(value, 0, 100);
    // Compared after clamping: 120 on a bar already at 100 causes no repaint.
    if (bounded == percent)
        return;
    percent = bounded;
    update();
}

QString TglProgress::CaptionText() const {
    QString text;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        // At 42 percent the default caption becomes "progress...[42%]". A percent sign at the end
        // or before another character is copied as it stands.
        if (Caption[i] == u'%' && i + 1 < Caption.size()) {
            const QChar next = Caption[i + 1];
            if (next == u'd') {
                text += QString::number(percent);
                ++i;
                continue;
            }
            if (next == u'%') {
                text += u'%';
                ++i;
                continue;
            }
        }
        text += Caption[i];
    }
    return text;
}

void TglProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    // Multiplied before the integer division, which rounds down: 150 pixels at 33 percent fill 49.
    const int filledWidth = all.width() * percent / 100;

    QLinearGradient empty(0, 0, 0, all.height());
    empty.setColorAt(0, Qt::black);
    empty.setColorAt(1, QColor(0, 160, 0));
    painter.fillRect(all, empty);

    QLinearGradient filled(0, 0, 0, all.height());
    filled.setColorAt(0, QColor(0, 200, 0));
    filled.setColorAt(1, Qt::yellow);
    painter.fillRect(QRect(0, 0, filledWidth, all.height()), filled);

    const QString text = CaptionText();
    painter.setPen(Qt::black);
    // The black copy, one pixel right and down, must be drawn first to lie under the white text as
    // its shadow.
    painter.drawText(all.translated(1, 1), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(all, Qt::AlignCenter, text);
}

void TglProgress::mousePressEvent(QMouseEvent* event) {
    // An empty std::function throws when called, hence the test.
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick();
    QWidget::mousePressEvent(event);
}
