#pragma once
// The application object: an exception that escapes an event handler is shown in a modal box
// and the program goes on.

#include <QApplication>

class TApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
    // The text of the modal box for what was caught; empty for a thrown object that is not
    // an exception.
    static void showException(const QString& message);
};
