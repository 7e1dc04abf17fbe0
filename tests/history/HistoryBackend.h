#pragma once
// The two engines that every history case runs against: an SQLite file in a temporary folder,
// and a fresh database on the private PostgreSQL server (skipped, with the reason, where no
// server can run).

#include "history/HistoryDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testhistory {

enum class Engine { Sqlite, Postgres };

std::string engineName(const testing::TestParamInfo<Engine>& info);

class HistoryBackend : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override;

    // The database as the tool takes it with --db.
    QString dbArgument() const;
    // Opens the test's database; fails the test when it cannot.
    void open(history::HistoryDatabase& database,
              history::HistoryDatabase::Mode mode = history::HistoryDatabase::Mode::Write,
              int busyTimeoutMs = history::HistoryDatabase::DefaultBusyTimeoutMs);
    // Rows of a table; -1 when the query fails.
    qint64 rows(const QString& table);

    QTemporaryDir Dir;
    history::Location Where;
};

} // namespace testhistory
