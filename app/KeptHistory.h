#pragma once
// The window's history of reads in SQLite or PostgreSQL, one database open at a time.

#include "HistoryAccess.h"

class TKeptHistory : public THistoryAccess {
public:
    history::Status Open(const QString& locationText, bool forWriting, QString& display) override;
    history::Status ListDevices(std::vector<history::DeviceSummary>& devices) override;
    history::Status Write(const history::ReadOrigin& origin, const TQV& store,
                          history::WriteSummary& summary) override;
    history::Status Load(const QString& device, const history::Range& range,
                         history::DeviceHistory& kept) override;

private:
    history::HistoryDatabase Database;
};
