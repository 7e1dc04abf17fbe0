#include "KeptHistory.h"

#include "history/KeptRead.h"

history::Status TKeptHistory::Open(const QString& locationText, bool forWriting, QString& display) {
    QString error;
    const auto location = history::parseLocation(locationText, error);
    if (!location)
        return {history::Status::CannotOpen, error};
    display = location->display();
    return Database.open(*location, forWriting ? history::HistoryDatabase::Mode::Write
                                               : history::HistoryDatabase::Mode::Read);
}

history::Status TKeptHistory::ListDevices(std::vector<history::DeviceSummary>& devices) {
    return history::listDevices(Database, devices);
}

history::Status TKeptHistory::Write(const history::ReadOrigin& origin, const TQV& store,
                                    history::WriteSummary& summary) {
    return history::writeRead(Database, history::keptRead(origin, store), &summary);
}

history::Status TKeptHistory::Load(const QString& device, const history::Range& range,
                                   history::DeviceHistory& kept) {
    return history::loadDevice(Database, device, range, kept);
}
