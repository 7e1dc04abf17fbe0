#pragma once
// The application object: an exception that escapes an event handler is shown in a modal box
// and the program goes on; one that escapes start-up is shown and the program ends.

#include <QApplication>
#include <functional>

class TApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
    // The text of the modal box for what was caught; empty for a thrown object that is not
    // an exception.
    static void showException(const QString& message);
    // Runs the start-up steps; what escapes them is shown the same way. Returns 0 either way.
    static int Run(const std::function<void()>& steps);
};
