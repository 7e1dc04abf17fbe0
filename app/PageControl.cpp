/*
 * Shows one page at a time under a strip of checkable buttons that wraps into as many rows as the
 * width demands. A page's index in the stack is also its button's id in the group, and this shared
 * number ties the two together. Clicks and calls from code both go through setCurrentIndex, which
 * switches the page, checks the button and then emits the signal. The strip's height depends on
 * its width, so the layout measures and places buttons with the same routine.
 */
#include "PageControl.h"

#include <QButtonGroup>
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int ButtonGap = 2;
constexpr int RowGap = 1;
constexpr int Margin = 1;

// Lays its items from left to right and starts a new row where the next does not fit.
class TabRowsLayout : public QLayout {
public:
    using QLayout::QLayout;
    // The items directly: no virtual call of a class that is being destroyed.
    ~TabRowsLayout() override {
        for (QLayoutItem* item : items)
            delete item;
    }

    void addItem(QLayoutItem* item) override { items.push_back(item); }
    int count() const override { return static_cast<int>(items.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items[static_cast<std::size_t>(index)] : nullptr;
    }
    // Ownership passes to the caller, since the destructor deletes just what is still in the list.
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem* item = items[static_cast<std::size_t>(index)];
        items.erase(items.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    // Each width brings a gap, the last one too, so the sum leaves two spare pixels and the
    // buttons fit in one row.
    QSize sizeHint() const override {
        int width = 2 * Margin;
        for (const QLayoutItem* item : items)
            width += item->sizeHint().width() + ButtonGap;
        return {width, heightForWidth(width)};
    }
    // As narrow as the widest button: then each button has a row of its own.
    QSize minimumSize() const override {
        int width = 0;
        for (const QLayoutItem* item : items)
            width = std::max(width, item->sizeHint().width());
        return {width + 2 * Margin, heightForWidth(width + 2 * Margin)};
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // The height that the rows take in rect's width; moves the items there when apply is set.
    int place(const QRect& rect, bool apply) const {
        const int left = rect.x() + Margin;
        const int right = rect.right() - Margin;
        int x = left;
        int y = rect.y() + Margin;
        int rowHeight = 0;
        for (QLayoutItem* item : items) {
            const QSize size = item->sizeHint();
            // QRect::right() is x + width - 1, hence the -1 here. In a width of 100, right is 98:
            // two buttons of 48 end at 98 and share a row, two of 49 would end at 100 and wrap.
            // The test x > left keeps a button wider than the strip from leaving an empty row
            // before it.
            if (x > left && x + size.width() - 1 > right) {
                x = left;
                y += rowHeight + RowGap;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + ButtonGap;
            rowHeight = std::max(rowHeight, size.height());
        }
        // Two rows of height 20 give 1 + 20 + 1 + 20 + 1 = 43; with no items the two margins
        // remain.
        return y + rowHeight + Margin - rect.y();
    }

    std::vector<QLayoutItem*> items;
};

} // namespace

TglPageControl::TglPageControl(QWidget* parent)
    : QWidget(parent), tabRows(new QWidget), pages(new QStackedWidget),
      buttons(new QButtonGroup(this)) {
    new TabRowsLayout(tabRows);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabRows);
    column->addWidget(pages, 1);
    buttons->setExclusive(true);
    connect(buttons, &QButtonGroup::idClicked, this, &TglPageControl::setCurrentIndex);
}

int TglPageControl::addTab(QWidget* page, const QString& caption) {
    auto* button = new QToolButton;
    button->setText(caption);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    const int index = pages->addWidget(page);
    buttons->addButton(button, index);
    tabRows->layout()->addWidget(button);
    // The stack makes its first page current by itself, so the button has to follow here;
    // currentChanged is not emitted for it.
    if (index == pages->currentIndex())
        button->setChecked(true);
    return index;
}

int TglPageControl::count() const {
    return pages->count();
}

int TglPageControl::currentIndex() const {
    return pages->currentIndex();
}

QWidget* TglPageControl::currentWidget() const {
    return pages->currentWidget();
}

QWidget* TglPageControl::widget(int index) const {
    return pages->widget(index);
}

QAbstractButton* TglPageControl::tabButton(int index) const {
    return buttons->button(index);
}

// Works from the given size, not the present geometry, so it can be asked before the layout has
// run. A strip taller than the control gives height 0.
QSize TglPageControl::PageSize(QSize controlSize) const {
    return {controlSize.width(),
            std::max(controlSize.height() - tabRows->heightForWidth(controlSize.width()), 0)};
}

void TglPageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    // The page and button change before the signal, so handlers already see the new page.
    // setChecked does not raise idClicked, so this does not call itself again.
    pages->setCurrentIndex(index);
    buttons->button(index)->setChecked(true);
    emit currentChanged(index);
}
