#pragma once
// The list of known devices read on a thread of its own, so that a window never waits for a
// history that is slow, far or locked: the answer comes back on the thread that asked.

#include "HistoryDatabase.h"
#include "HistoryQuery.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace history {

struct DeviceList {
    Status status; // why there is no list, when not ok
    std::vector<DeviceSummary> devices;
};

class BackgroundDeviceList {
public:
    using Delivery = std::function<void(DeviceList)>;

    // Opens the history at location in mode on a worker thread and lists its devices; delivery
    // then runs once on this thread's event loop, unless this object is gone by then. The
    // delivery must not destroy this object.
    BackgroundDeviceList(const Location& location, HistoryDatabase::Mode mode, Delivery delivery);
    // Stops the work (a wait for a lock or a server ends within a few milliseconds) and waits
    // for the thread; nothing is delivered after.
    ~BackgroundDeviceList();
    BackgroundDeviceList(const BackgroundDeviceList&) = delete;
    BackgroundDeviceList& operator=(const BackgroundDeviceList&) = delete;

private:
    // Told by the worker, on this thread, that the list is ready.
    class Arrival : public QObject {
    public:
        explicit Arrival(BackgroundDeviceList& list) : List(list) {}
        void customEvent(QEvent* ready) override;

    private:
        BackgroundDeviceList& List;
    };

    void deliver();

    Delivery Deliver;
    DeviceList Result; // the worker's until it ends
    std::atomic<bool> Stop{false};
    std::unique_ptr<Arrival> Notice;
    std::thread Worker;
};

} // namespace history
