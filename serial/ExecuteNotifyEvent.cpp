#include "ExecuteNotifyEvent.h"

#include <QMetaObject>
#include <QtGlobal>
#include <exception>

TExecuteNotifyEvent::TExecuteNotifyEvent(TComDriver* driver) : Driver(driver) {
    start();
}

TExecuteNotifyEvent::~TExecuteNotifyEvent() {
    requestInterruption();
    Park.wake();
    Park.waitUntilEnded();
    wait();
}

bool TExecuteNotifyEvent::Notify(bool synchronized, TNotifyClosure callback) {
    Park.waitUntilParked();
    Callback = std::move(callback);
    Synchronized = synchronized;
    Park.wake();
    return true;
}

void TExecuteNotifyEvent::run() {
    Park.park();
    Execute();
    Park.end();
}

void TExecuteNotifyEvent::Execute() {
    while (!isInterruptionRequested()) {
        Driver->WaitUntilParked();
        if (Callback) {
            if (Synchronized)
                DeliverOnHomeThread();
            else
                RunCallback();
        }
        Park.park();
    }
}

void TExecuteNotifyEvent::DeliverOnHomeThread() {
    Handover.fetch_add(1, std::memory_order_release);
    // The driver object lives on the thread that built it; a blocking queued call runs there
    // between its events, inside modal loops as well.
    QMetaObject::invokeMethod(
        Driver,
        [this] {
            Handover.fetch_add(1, std::memory_order_acq_rel);
            RunCallback();
            Handover.fetch_add(1, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    Handover.load(std::memory_order_acquire);
}

void TExecuteNotifyEvent::RunCallback() {
    // A closure that fails must not end this thread: the next transaction's Notify would wait
    // for it forever.
    try {
        Callback(Driver);
    } catch (const std::exception& e) {
        ReportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportFailure(QString());
    }
}

void TExecuteNotifyEvent::ReportFailure(const QString& message) {
    if (OnClosureFailure)
        OnClosureFailure(message);
    else
        qWarning("Transaction completion failed: %s", qUtf8Printable(message));
}
