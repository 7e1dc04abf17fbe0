#pragma once
// The window's history of reads in SQLite or PostgreSQL, each piece of work on a thread of its
// own.

#include "HistoryAccess.h"

class TKeptHistory : public THistoryAccess {
public:
    std::optional<history::Location> Locate(const QString& text, QString& error) override;
    QString Display(const history::Location& location) override;
    std::unique_ptr<TPendingHistoryWork>
    ListDevices(const history::Location& location, bool forWriting,
                std::function<void(history::DeviceList)> delivery) override;
    std::unique_ptr<TPendingHistoryWork>
    Write(const history::Location& location, const history::ReadOrigin& origin, const TQV& store,
          std::function<void(history::KeptWrite)> delivery) override;
    std::unique_ptr<TPendingHistoryWork>
    Load(const history::Location& location, const QString& device, const history::Range& range,
         std::function<void(history::LoadedHistory)> delivery) override;
};
