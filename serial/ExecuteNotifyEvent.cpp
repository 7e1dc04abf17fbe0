#include "ExecuteNotifyEvent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

void reportFailure(const TClosureFailure& onFailure, const QString& message) {
    if (onFailure)
        onFailure(message);
    else
        qWarning("Transaction completion failed: %s", qUtf8Printable(message));
}

void runGuarded(const TNotifyClosure& closure, TComDriver* driver,
                const TClosureFailure& onFailure) {
    // A closure that fails must not end the delivery: the next transaction's Notify would wait
    // for it forever.
    try {
        closure(driver);
    } catch (const std::exception& e) {
        reportFailure(onFailure, QString::fromUtf8(e.what()));
    } catch (...) {
        reportFailure(onFailure, QString());
    }
}

const QEvent::Type DeliveryEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

// One closure on its way to the home thread, posted there by the driver thread itself: the
// home thread waits until the driver has parked and runs the closure, so no third thread's
// wake-up lies between the end of a transaction and its completion. The state is shared, so
// that a closure that destroys the driver (and so the notifier) returns into something that
// still exists.
class HomeDelivery {
public:
    enum class State { Idle, Posted, Running, Dropped };

    // Lives on the home thread and runs what is posted, between that thread's events.
    class Receiver : public QObject {
    public:
        explicit Receiver(std::weak_ptr<HomeDelivery> delivery) : Delivery(std::move(delivery)) {}
        bool event(QEvent* e) override {
            // Qt's event queue hands the event over by a lock the thread sanitizer cannot
            // see; this pairs with the count in post().
            Posted.load(std::memory_order_acquire);
            if (e->type() != DeliveryEvent)
                return QObject::event(e);
            // The closure may destroy this receiver: nothing of it is touched after the call.
            if (const std::shared_ptr<HomeDelivery> delivery = Delivery.lock())
                delivery->run();
            return true;
        }

        std::atomic<unsigned> Posted{0};

    private:
        std::weak_ptr<HomeDelivery> Delivery;
    };

    // From the driver thread: waits until the last delivery is over, then posts this one.
    // False when the deliveries were dropped.
    bool post(const TNotifyClosure& closure, TComDriver* driver, const TClosureFailure& onFailure) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return state == State::Idle || state == State::Dropped; });
            if (state == State::Dropped)
                return false;
            Closure = closure;
            Driver = driver;
            OnFailure = onFailure;
            state = State::Posted;
        }
        auto* event = new QEvent(DeliveryEvent);
        receiver->Posted.fetch_add(1, std::memory_order_release);
        QCoreApplication::postEvent(receiver.get(), event);
        return true;
    }

    void drop() {
        std::lock_guard lock(mutex);
        state = State::Dropped;
        changed.notify_all();
    }

    bool idle() const {
        std::lock_guard lock(mutex);
        return state != State::Posted && state != State::Running;
    }

    std::unique_ptr<Receiver> receiver;

private:
    void run() {
        TNotifyClosure closure;
        TComDriver* driver = nullptr;
        TClosureFailure onFailure;
        {
            std::lock_guard lock(mutex);
            if (state != State::Posted)
                return;
            state = State::Running;
            closure = std::move(Closure);
            driver = Driver;
            onFailure = std::move(OnFailure);
        }
        // The driver thread parks right after posting; only then may the closure start the
        // next transaction.
        driver->WaitUntilParked();
        driver->CompletionBegins();
        if (closure)
            runGuarded(closure, driver, onFailure);
        std::lock_guard lock(mutex);
        if (state == State::Running)
            state = State::Idle;
        changed.notify_all();
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    State state = State::Idle;
    TNotifyClosure Closure;
    TComDriver* Driver = nullptr;
    TClosureFailure OnFailure;
};

TExecuteNotifyEvent::TExecuteNotifyEvent(TComDriver* driver)
    : Driver(driver), Park([this] { run(); }), Home(std::make_shared<HomeDelivery>()) {
    Home->receiver = std::make_unique<HomeDelivery::Receiver>(Home);
}

TExecuteNotifyEvent::~TExecuteNotifyEvent() {
    Stop();
    Park.join();
    // Posted deliveries not yet run go with the receiver.
    Home->receiver.reset();
}

void TExecuteNotifyEvent::Stop() {
    Ending = true;
    Home->drop();
    Park.stop();
}

bool TExecuteNotifyEvent::Notify(bool synchronized, TNotifyClosure callback) {
    if (synchronized)
        return Home->post(callback, Driver, OnClosureFailure);
    Park.waitUntilParked();
    if (Ending)
        return false;
    Callback = std::move(callback);
    Synchronized = synchronized;
    Park.wake();
    return true;
}

bool TExecuteNotifyEvent::IsParked() const {
    return Park.isParked() && Home->idle();
}

void TExecuteNotifyEvent::run() {
    Park.park();
    Execute();
}

void TExecuteNotifyEvent::Execute() {
    // Deliveries on this thread; those for the home thread go there straight from the driver.
    while (!Ending) {
        Driver->WaitUntilParked();
        if (Ending)
            break;
        Driver->CompletionBegins();
        if (Callback)
            runGuarded(Callback, Driver, OnClosureFailure);
        Park.park();
    }
}
