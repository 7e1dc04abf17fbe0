#pragma once
// TExecuteNotifyEvent: the small thread that hands the end of each transaction back. It waits
// until its driver has parked, so the closure may start the next transaction at once, then runs
// the closure on the driver's home thread (synchronized) or on its own, and parks again.

#include "ComDriver.h"
#include "ThreadPark.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

class TExecuteNotifyEvent : public QThread {
public:
    // Starts parked: nothing runs until the first Notify.
    explicit TExecuteNotifyEvent(TComDriver* driver);
    // Ends the thread without a delivery; the driver destroys it while idle.
    ~TExecuteNotifyEvent() override;

    TNotifyClosure Callback;
    TComDriver* Driver;
    bool Synchronized = false;
    // Gets the message of an exception that escaped a closure (empty for a thrown object that
    // is not an exception), on the thread that ran the closure; without it the message is
    // logged. Set it while the driver is idle.
    std::function<void(const QString& message)> OnClosureFailure;

    // From the driver thread: waits until the notifier is parked, hands over one closure (it may
    // be empty) and wakes the notifier. Returns after the wake, not after the delivery.
    bool Notify(bool synchronized, TNotifyClosure callback);

    bool IsParked() const { return Park.isParked(); }

protected:
    void run() override;
    void Execute();

private:
    void RunCallback();
    void ReportFailure(const QString& message);
    void DeliverOnHomeThread();

    ThreadPark Park;
    // Qt's blocking queued call waits on a futex that the thread sanitizer cannot see; these
    // atomic steps make the hand-over to the home thread and back visible as ordering.
    std::atomic<unsigned> Handover{0};
};
