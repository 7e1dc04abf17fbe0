/*
 * Both entry points end in the same pair of catch clauses, so that an exception stops here and
 * does not unwind through Qt's event loop, which is not made to carry one.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

int TApplication::Run(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        showException(QString());
    }
    return 0;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        showException(QString());
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void TApplication::showException(const QString& message) {
    QMessageBox::critical(activeWindow(), applicationName(), message);
}
