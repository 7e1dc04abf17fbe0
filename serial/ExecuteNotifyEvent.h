#pragma once
// TExecuteNotifyEvent: hands the end of each transaction back. The closure runs only once the
// driver has parked, so it may start the next transaction at once: on the driver's home thread
// (synchronized; posted there straight from the driver thread) or on the notifier's own thread.

#include "ComDriver.h"
#include "ThreadPark.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class HomeDelivery;

// Gets the message of an exception that escaped a completion closure (empty for a thrown
// object that is not an exception).
using TClosureFailure = std::function<void(const QString& message)>;

class TExecuteNotifyEvent {
public:
    // Starts parked: nothing runs until the first Notify. Construct it on the home thread.
    explicit TExecuteNotifyEvent(TComDriver* driver);
    // Ends the thread without a delivery; also from inside a closure that it delivers.
    ~TExecuteNotifyEvent();
    TExecuteNotifyEvent(const TExecuteNotifyEvent&) = delete;
    TExecuteNotifyEvent& operator=(const TExecuteNotifyEvent&) = delete;

    TNotifyClosure Callback;
    TComDriver* Driver;
    bool Synchronized = false;
    // Runs on the thread that ran the failed closure; without it the message is logged. Set it
    // while the driver is idle.
    TClosureFailure OnClosureFailure;

    // From the driver thread: waits until the last delivery is over, hands over one closure (it
    // may be empty) and returns, not waiting for the delivery; false when the notifier is
    // ending.
    bool Notify(bool synchronized, TNotifyClosure callback);

    // No delivery pending or running.
    bool IsParked() const;
    // The notifier's own thread, made by its first delivery there.
    std::thread::id ThreadId() const { return Park.workerId(); }
    // The start of the end: no wait of this thread blocks from now on, and a closure not yet
    // begun on the home thread is dropped.
    void Stop();

protected:
    void run();
    void Execute();

private:
    ThreadPark Park;
    std::shared_ptr<HomeDelivery> Home;
    std::atomic<bool> Ending{false};
};
