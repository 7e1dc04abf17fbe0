#include "BackgroundTask.h"

#include <QCoreApplication>
#include <QEvent>

namespace history {

BackgroundTask::BackgroundTask(Work work, Done done)
    : Deliver(std::move(done)), Notice(std::make_unique<Arrival>(*this)) {
    Worker = std::thread([this, work = std::move(work)] {
        work(Stop);
        // The event carries nothing: the result passes over at the join, which every checker
        // of threads sees, rather than through Qt's queue, which none does.
        if (!Stop.load())
            QCoreApplication::postEvent(Notice.get(), new QEvent(QEvent::User));
    });
}

BackgroundTask::~BackgroundTask() {
    Stop.store(true);
    if (Worker.joinable())
        Worker.join();
    // Pending notices go with their object.
    Notice.reset();
}

void BackgroundTask::deliver() {
    if (!Worker.joinable())
        return;
    Worker.join();
    Deliver();
}

void BackgroundTask::Arrival::customEvent(QEvent* /*ready*/) {
    // The only event of its own this object is sent; Qt has sorted it from the others.
    Task.deliver();
}

} // namespace history
