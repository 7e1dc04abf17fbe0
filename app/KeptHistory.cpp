#include "KeptHistory.h"

#include "history/KeptRead.h"

namespace {

history::HistoryDatabase::Mode mode(bool forWriting) {
    return forWriting ? history::HistoryDatabase::Mode::Write
                      : history::HistoryDatabase::Mode::Read;
}

class PendingDeviceList : public TPendingDeviceList {
public:
    PendingDeviceList(const history::Location& location, bool forWriting,
                      history::BackgroundDeviceList::Delivery delivery)
        : List(location, mode(forWriting), std::move(delivery)) {}

private:
    history::BackgroundDeviceList List;
};

} // namespace

std::optional<history::Location> TKeptHistory::Locate(const QString& text, QString& error) {
    return history::parseLocation(text, error);
}

QString TKeptHistory::Display(const history::Location& location) {
    return location.display();
}

std::unique_ptr<TPendingDeviceList>
TKeptHistory::ListDevices(const history::Location& location, bool forWriting,
                          history::BackgroundDeviceList::Delivery delivery) {
    return std::make_unique<PendingDeviceList>(location, forWriting, std::move(delivery));
}

history::Status TKeptHistory::Open(const history::Location& location, bool forWriting) {
    return Database.open(location, mode(forWriting));
}

history::Status TKeptHistory::Write(const history::ReadOrigin& origin, const TQV& store,
                                    history::WriteSummary& summary) {
    return history::writeRead(Database, history::keptRead(origin, store), &summary);
}

history::Status TKeptHistory::Load(const QString& device, const history::Range& range,
                                   history::DeviceHistory& kept) {
    return history::loadDevice(Database, device, range, kept);
}
