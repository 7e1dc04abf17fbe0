// The message box: AddMessage and the look of its lines.
#include "MessageList.h"

#include "Icons.h"
#include "MainForm.h"
#include "data/CellText.h"
#include "data/DateTime.h"

#include <QAbstractItemView>
#include <QApplication>

void MessageItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The option is const, so a copy carries the moved left edge to the base painter. An
    // IndentRole of 1 moves it 10 pixels; 0 or missing data leaves it in place.
    QStyleOptionViewItem indented = option;
    indented.rect.setLeft(option.rect.left() +
                          index.data(TMainForm::IndentRole).toInt() * IndentStep);
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize MessageItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(ItemHeight);
    return size;
}

void TMainForm::AddMessage(const QString& Text, bool IsError) {
    const QString line = cell::dateTimeText(toTDateTime(Clock()), Locale) + u' ' + Text;
    const int image = IsError ? 1 : 0;
    ForMessage->addItem(messageIcon(image), line);
    const int newest = ForMessage->count() - 1;
    ForMessage->setItemData(newest, image, ImageIndexRole);
    ForMessage->setItemData(newest, image, IndentRole);
    // Trimming comes after the roles are set because it shifts the indexes: a sixteenth line goes
    // in at 15 and ends at 14, hence the fresh count below.
    while (ForMessage->count() > MaxMessages)
        ForMessage->removeItem(0);
    ForMessage->setCurrentIndex(ForMessage->count() - 1);

    // The opened list is a window of its own, which isAncestorOf on the box does not reach, so the
    // view is asked separately.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == ForMessage || ForMessage->isAncestorOf(focus) ||
                  focus == ForMessage->view() || ForMessage->view()->isAncestorOf(focus)))
        ToolButton1->setFocus();
}
