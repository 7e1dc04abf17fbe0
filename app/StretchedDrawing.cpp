#include "StretchedDrawing.h"

#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// Wider than a bevel's corners with their antialiasing and inner line, and than the lines at a
// header section's end.
constexpr int EndWidth = 8;
constexpr int NarrowWidth = 2 * EndWidth + 1;

// QStyleOption's destructor is not virtual: a copy is deleted as the type it was made.
using OptionCopy = std::unique_ptr<QStyleOption, void (*)(QStyleOption*)>;

template <typename Option> OptionCopy copyAs(const QStyleOption& option) {
    if (const auto* typed = qstyleoption_cast<const Option*>(&option))
        return {new Option(*typed), [](QStyleOption* copy) { delete static_cast<Option*>(copy); }};
    return {nullptr, nullptr};
}

// A copy of the option of its own type, as the style reads it, or null for another type.
OptionCopy copyOf(const QStyleOption& option) {
    switch (option.type) {
    case QStyleOption::SO_Default:
        return copyAs<QStyleOption>(option);
    case QStyleOption::SO_Button:
        return copyAs<QStyleOptionButton>(option);
    case QStyleOption::SO_Header:
        if (auto header = copyAs<QStyleOptionHeaderV2>(option))
            return header;
        return copyAs<QStyleOptionHeader>(option);
    case QStyleOption::SO_ToolBar:
        return copyAs<QStyleOptionToolBar>(option);
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

bool drawStretched(const QStyleOption& option, QPainter& painter,
                   const std::function<void(const QStyleOption& narrow, QPainter&)>& draw) {
    const QRect target = option.rect;
    // Pictures of more pixels than points are left to the style, whose ends scale with them.
    if (target.width() <= NarrowWidth || target.height() <= 0 || !painter.device() ||
        painter.device()->devicePixelRatioF() != 1.0 ||
        painter.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    const OptionCopy narrow = copyOf(option);
    if (!narrow)
        return false;
    narrow->rect = QRect(0, 0, NarrowWidth, target.height());
    QPixmap picture(narrow->rect.size());
    picture.fill(Qt::transparent);
    {
        QPainter narrowPainter(&picture);
        draw(*narrow, narrowPainter);
    }
    const int x = target.x();
    const int y = target.y();
    const int height = target.height();
    painter.save();
    // Smoothing would blend the repeated column with its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(x, y, EndWidth, height), picture, QRect(0, 0, EndWidth, height));
    painter.drawPixmap(QRect(x + EndWidth, y, target.width() - 2 * EndWidth, height), picture,
                       QRect(EndWidth, 0, 1, height));
    painter.drawPixmap(QRect(target.right() - EndWidth + 1, y, EndWidth, height), picture,
                       QRect(EndWidth + 1, 0, EndWidth, height));
    painter.restore();
    return true;
}
