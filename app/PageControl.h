#pragma once
// TglPageControl: pages chosen by a row of buttons, one per page. The buttons wrap into as
// many rows as the width needs, so every page can be reached at any width.

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;

class TglPageControl : public QWidget {
    Q_OBJECT
public:
    explicit TglPageControl(QWidget* parent = nullptr);

    // Appends a page with its button; the first page becomes the current one.
    int addTab(QWidget* page, const QString& caption);
    int count() const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    QAbstractButton* tabButton(int index) const;
    // The size of a page while the control has this size: less the rows of buttons above it.
    QSize PageSize(QSize controlSize) const;

    void setCurrentIndex(int index);

signals:
    // After the new page has been shown.
    void currentChanged(int index);

private:
    QWidget* tabRows;
    QStackedWidget* pages;
    QButtonGroup* buttons;
};
