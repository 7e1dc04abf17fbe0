#include "BackgroundDeviceList.h"

#include <QCoreApplication>
#include <QEvent>

namespace history {

BackgroundDeviceList::BackgroundDeviceList(const Location& location, HistoryDatabase::Mode mode,
                                           Delivery delivery)
    : Deliver(std::move(delivery)), Notice(std::make_unique<Arrival>(*this)) {
    Worker = std::thread([this, location, mode] {
        {
            // The connection belongs to this thread: opened, used and closed here.
            HistoryDatabase database;
            database.stopWhen(&Stop);
            Result.status = database.open(location, mode);
            if (Result.status.ok())
                Result.status = listDevices(database, Result.devices);
        }
        // The event carries nothing: the result passes over at the join, which every checker
        // of threads sees, rather than through Qt's queue, which none does.
        if (!Stop.load())
            QCoreApplication::postEvent(Notice.get(), new QEvent(QEvent::User));
    });
}

BackgroundDeviceList::~BackgroundDeviceList() {
    Stop.store(true);
    if (Worker.joinable())
        Worker.join();
    // Pending notices go with their object.
    Notice.reset();
}

void BackgroundDeviceList::deliver() {
    if (!Worker.joinable())
        return;
    Worker.join();
    Deliver(std::move(Result));
}

void BackgroundDeviceList::Arrival::customEvent(QEvent* /*ready*/) {
    // The only event of its own this object is sent; Qt has sorted it from the others.
    List.deliver();
}

} // namespace history
