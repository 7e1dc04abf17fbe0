#pragma once
// The window's history of reads in SQLite or PostgreSQL, one database open at a time.

#include "HistoryAccess.h"

class TKeptHistory : public THistoryAccess {
public:
    std::optional<history::Location> Locate(const QString& text, QString& error) override;
    QString Display(const history::Location& location) override;
    std::unique_ptr<TPendingDeviceList>
    ListDevices(const history::Location& location, bool forWriting,
                history::BackgroundDeviceList::Delivery delivery) override;

    history::Status Open(const history::Location& location, bool forWriting) override;
    history::Status Write(const history::ReadOrigin& origin, const TQV& store,
                          history::WriteSummary& summary) override;
    history::Status Load(const QString& device, const history::Range& range,
                         history::DeviceHistory& kept) override;

private:
    history::HistoryDatabase Database;
};
