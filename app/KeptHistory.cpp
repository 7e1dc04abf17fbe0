/*
 * Turns each request of the window into a BackgroundHistory job made of a location, an open mode,
 * a work function and a delivery. The jobs differ in the type of value they produce; PendingWork
 * hides that type, so the window can hold whichever job is running through one pointer and stop it
 * by dropping it.
 */
#include "KeptHistory.h"

#include "history/KeptRead.h"

namespace {

using history::HistoryDatabase;

template <typename Value> class PendingWork : public TPendingHistoryWork {
public:
    PendingWork(const history::Location& location, HistoryDatabase::Mode mode,
                typename history::BackgroundHistory<Value>::Work work,
                typename history::BackgroundHistory<Value>::Delivery delivery)
        : Work(location, mode, std::move(work), std::move(delivery)) {}

private:
    // The wrapper's only state: destroying the wrapper destroys the job.
    history::BackgroundHistory<Value> Work;
};

// Value cannot be deduced from the nested Work and Delivery types, so each call has to name it.
template <typename Value>
std::unique_ptr<TPendingHistoryWork>
pending(const history::Location& location, HistoryDatabase::Mode mode,
        typename history::BackgroundHistory<Value>::Work work,
        typename history::BackgroundHistory<Value>::Delivery delivery) {
    return std::make_unique<PendingWork<Value>>(location, mode, std::move(work),
                                                std::move(delivery));
}

} // namespace

std::optional<history::Location> TKeptHistory::Locate(const QString& text, QString& error) {
    return history::parseLocation(text, error);
}

QString TKeptHistory::Display(const history::Location& location) {
    return location.display();
}

// Listing before a save opens in Write mode, as the save itself will, so a failure to open that
// way shows while the name is still being asked.
std::unique_ptr<TPendingHistoryWork>
TKeptHistory::ListDevices(const history::Location& location, bool forWriting,
                          std::function<void(history::DeviceList)> delivery) {
    return pending<std::vector<history::DeviceSummary>>(
        location, forWriting ? HistoryDatabase::Mode::Write : HistoryDatabase::Mode::Read,
        history::listDevices, std::move(delivery));
}

std::unique_ptr<TPendingHistoryWork>
TKeptHistory::Write(const history::Location& location, const history::ReadOrigin& origin,
                    const TQV& store, std::function<void(history::KeptWrite)> delivery) {
    // Taken from the store here, on the store's thread: the window may change it meanwhile.
    auto work = [read = history::keptRead(origin, store)](HistoryDatabase& database,
                                                          history::WriteSummary& summary) {
        // What is put into summary reaches the window as the value of the KeptWrite.
        return history::writeRead(database, read, &summary);
    };
    return pending<history::WriteSummary>(location, HistoryDatabase::Mode::Write, std::move(work),
                                          std::move(delivery));
}

std::unique_ptr<TPendingHistoryWork>
TKeptHistory::Load(const history::Location& location, const QString& device,
                   const history::Range& range,
                   std::function<void(history::LoadedHistory)> delivery) {
    // Copied, because the caller's device and range may be gone before the thread uses them;
    // N16Click passes its own locals.
    auto work = [device, range](HistoryDatabase& database, history::DeviceHistory& kept) {
        return history::loadDevice(database, device, range, kept);
    };
    return pending<history::DeviceHistory>(location, HistoryDatabase::Mode::Read, std::move(work),
                                           std::move(delivery));
}
