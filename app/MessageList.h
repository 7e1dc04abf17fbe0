#pragma once
// The message box's opened list: lines 16 high, error lines indented by one step.

#include <QStyledItemDelegate>

class MessageItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int IndentStep = 10;
    static constexpr int ItemHeight = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
