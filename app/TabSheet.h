#pragma once
// A page of a page control with the Tag and show event of the window's sheets.

#include <QShowEvent>
#include <QWidget>
#include <functional>

class TTabSheet : public QWidget {
public:
    using QWidget::QWidget;

    int Tag = 0;
    std::function<void(TTabSheet* Sender)> OnShow;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // A window coming back from the task bar is not a page being shown.
        if (!event->spontaneous() && OnShow)
            OnShow(this);
    }
};
