#pragma once
// TExecuteNotifyEvent: the small thread that hands the end of each transaction back. It waits
// until its driver has parked, so the closure may start the next transaction at once, then runs
// the closure on the driver's home thread (synchronized) or on its own, and parks again.

#include "ComDriver.h"
#include "ThreadPark.h"

#include <atomic>
#include <memory>
#include <thread>

class HomeDelivery;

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

    // From the driver thread: waits until the notifier is parked, hands over one closure (it may
    // be empty) and wakes the notifier. Returns after the wake, not after the delivery; false
    // when the notifier is ending.
    bool Notify(bool synchronized, TNotifyClosure callback);

    bool IsParked() const { return Park.isParked(); }
    std::thread::id ThreadId() const { return Thread.get_id(); }
    // The start of the end: no wait of this thread blocks from now on, and a closure not yet
    // begun on the home thread is dropped.
    void Stop();

protected:
    void run();
    void Execute();

private:
    void DeliverOnHomeThread();

    ThreadPark Park;
    std::shared_ptr<HomeDelivery> Home;
    std::atomic<bool> Ending{false};
    std::thread Thread;
};
