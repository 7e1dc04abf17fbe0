/*
 * Installs an event filter on a window that lets its first paint pass and queues the application's
 * quit behind it, once only.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class FirstFrameWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Seen) {
            Seen = true;
            // Queued, so the painted frame reaches the screen before the loop ends.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Seen = false;
};

} // namespace

void quitAfterFirstFrame(QWidget& window) {
    // The window is the filter's parent, so the filter is deleted with it.
    window.installEventFilter(new FirstFrameWatch(&window));
}
