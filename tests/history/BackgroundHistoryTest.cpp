// History work on a worker thread, handed to the thread that asked, on both engines: the
// device list, a write and a load.
#include "HeldHistory.h"
#include "HistoryBackend.h"

#include "history/BackgroundHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <optional>

namespace {

using history::HistoryDatabase;
using testhistory::Engine;

// What reached the receiver, and on which thread.
template <typename Value> struct Delivered {
    int times = 0;
    QThread* thread = nullptr;
    std::optional<history::HistoryOutcome<Value>> outcome;
};

using Devices = std::vector<history::DeviceSummary>;

// A read of a device on 2026-03-02 with eventsPerList events in each event list, a second apart.
history::ReadRecord readOf(const QString& device, int eventsPerList) {
    history::ReadRecord read;
    read.device = device;
    read.readAt = 46083.5;
    read.source = QStringLiteral("test");
    read.host = QStringLiteral("test-host");
    for (std::size_t list = 0; list < read.archive.Events.size(); ++list)
        for (int i = 0; i < eventsPerList; ++i)
            read.archive.Events[list].push_back(
                {46083.0 - double(i) / 86400.0, uint8_t(1 + list % 3), uint16_t(i % 4000)});
    for (std::size_t list = 0; list < read.archive.Daily.size(); ++list)
        read.archive.Daily[list].push_back({46082.0, 0.25, 1000, 0.5, 1200});
    return read;
}

class BackgroundWork : public testhistory::HistoryBackend {
protected:
    void keep(const history::ReadRecord& read) {
        HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        const history::Status status = history::writeRead(database, read);
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
    }
    void keep(const QString& device) { keep(readOf(device, 1)); }

    template <typename Value>
    std::unique_ptr<history::BackgroundHistory<Value>>
    start(const history::Location& where, HistoryDatabase::Mode mode,
          typename history::BackgroundHistory<Value>::Work work, Delivered<Value>& delivered) {
        return std::make_unique<history::BackgroundHistory<Value>>(
            where, mode, std::move(work), [&delivered](history::HistoryOutcome<Value> outcome) {
                ++delivered.times;
                delivered.thread = QThread::currentThread();
                delivered.outcome = std::move(outcome);
            });
    }
    auto listDevices(const history::Location& where, HistoryDatabase::Mode mode) {
        return start<Devices>(where, mode, history::listDevices, devices);
    }
    auto write(const history::ReadRecord& read) {
        return start<history::WriteSummary>(
            Where, HistoryDatabase::Mode::Write,
            [read](HistoryDatabase& database, history::WriteSummary& summary) {
                return history::writeRead(database, read, &summary);
            },
            written);
    }
    auto load(const QString& device) {
        return start<history::DeviceHistory>(
            Where, HistoryDatabase::Mode::Read,
            [device](HistoryDatabase& database, history::DeviceHistory& kept) {
                return history::loadDevice(database, device, {}, kept);
            },
            loaded);
    }

    // Turns this thread's event loop for up to ms, or until something came; the longest time
    // between two turns goes to longestTurnMs.
    template <typename Value> void turnUntil(const Delivered<Value>& delivered, int ms) {
        QElapsedTimer clock, turn;
        clock.start();
        turn.start();
        while (clock.elapsed() < ms && delivered.times == 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            longestTurnMs = std::max(longestTurnMs, turn.restart());
        }
    }

    Delivered<Devices> devices;
    Delivered<history::WriteSummary> written;
    Delivered<history::DeviceHistory> loaded;
    qint64 longestTurnMs = 0;
};

TEST_P(BackgroundWork, TheDevicesComeOnceOnTheThreadThatAsked) {
    keep(QStringLiteral("ПС 2"));
    keep(QStringLiteral("ПС 1"));
    const auto list = listDevices(Where, HistoryDatabase::Mode::Read);
    turnUntil(devices, 10000);
    // Anything left on its way would come now.
    QCoreApplication::processEvents();
    ASSERT_EQ(devices.times, 1);
    EXPECT_EQ(devices.thread, QThread::currentThread());
    const auto& outcome = *devices.outcome;
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message.toStdString();
    ASSERT_EQ(outcome.value.size(), 2u);
    EXPECT_EQ(outcome.value[0].name, QStringLiteral("ПС 1"));
    EXPECT_EQ(outcome.value[1].name, QStringLiteral("ПС 2"));
}

TEST_P(BackgroundWork, AHistoryThatCannotBeOpenedComesAsItsReason) {
    history::Location nowhere = Where;
    nowhere.file = Dir.filePath(QStringLiteral("none.sqlite"));
    nowhere.database = QStringLiteral("no_such_history");
    const auto list = listDevices(nowhere, HistoryDatabase::Mode::Read);
    turnUntil(devices, 10000);
    ASSERT_EQ(devices.times, 1);
    EXPECT_FALSE(devices.outcome->opened);
    EXPECT_EQ(devices.outcome->status.code, history::Status::CannotOpen)
        << devices.outcome->status.message.toStdString();
    EXPECT_TRUE(devices.outcome->value.empty());
}

// The history opened, the work itself refused: the caller can tell the two apart.
TEST_P(BackgroundWork, AFailureOfTheWorkComesWithTheHistoryOpened) {
    keep(QStringLiteral("ПС 1"));
    const auto loading = load(QStringLiteral("ПС 9"));
    turnUntil(loaded, 10000);
    ASSERT_EQ(loaded.times, 1);
    EXPECT_TRUE(loaded.outcome->opened);
    EXPECT_EQ(loaded.outcome->status.code, history::Status::Refused)
        << loaded.outcome->status.message.toStdString();
}

// Given up while another program holds the history: the worker stops waiting for the lock at
// once (its wait would be 30 s), and nothing comes after.
TEST_P(BackgroundWork, GivenUpWhileTheHistoryIsLockedItEndsAtOnceAndDeliversNothing) {
    keep(QStringLiteral("ПС 1"));
    testhistory::HeldHistory lock(Where);
    ASSERT_TRUE(lock.held);
    auto list = listDevices(Where, HistoryDatabase::Mode::Write);
    turnUntil(devices, 300);
    ASSERT_EQ(devices.times, 0) << "the list came through the lock";
    QElapsedTimer clock;
    clock.start();
    list.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    lock.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(devices.times, 0);
}

// A write that waits for another writer: the asking thread goes on turning its loop, and the
// write lands whole once the lock goes.
TEST_P(BackgroundWork, AWriteHeldBackByAnotherWriterLandsOnceTheLockGoes) {
    keep(QStringLiteral("ПС 1"));
    const qint64 eventsBefore = rows(QStringLiteral("events"));
    testhistory::HeldHistory lock(Where);
    ASSERT_TRUE(lock.held);
    const auto writing = write(readOf(QStringLiteral("ПС 2"), 100));
    turnUntil(written, 1000);
    ASSERT_EQ(written.times, 0) << "the write went through the lock";
    // Waiting here would stop the loop for the whole second; a loaded machine may take a turn
    // now and then.
    EXPECT_LT(longestTurnMs, 300);
    lock.release();
    turnUntil(written, 10000);
    ASSERT_EQ(written.times, 1);
    EXPECT_EQ(written.thread, QThread::currentThread());
    const auto& outcome = *written.outcome;
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message.toStdString();
    EXPECT_EQ(outcome.value.newEvents, 1200);
    EXPECT_EQ(rows(QStringLiteral("events")), eventsBefore + 1200);
}

// Given up while it waits: nothing of the write is kept, and the lock's 30 s are not waited.
TEST_P(BackgroundWork, AWriteGivenUpWhileItWaitsKeepsNothing) {
    keep(QStringLiteral("ПС 1"));
    const qint64 readsBefore = rows(QStringLiteral("reads"));
    testhistory::HeldHistory lock(Where);
    ASSERT_TRUE(lock.held);
    auto writing = write(readOf(QStringLiteral("ПС 2"), 100));
    turnUntil(written, 300);
    QElapsedTimer clock;
    clock.start();
    writing.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    lock.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(written.times, 0);
    EXPECT_EQ(rows(QStringLiteral("reads")), readsBefore);
    EXPECT_EQ(rows(QStringLiteral("devices")), 1);
}

// A full ring in every list: what arrives is what was kept, every record of it.
TEST_P(BackgroundWork, ALoadOfAFullArchiveComesWhole) {
    const history::ReadRecord read = readOf(QStringLiteral("ПС 1"), 2048);
    keep(read);
    const auto loading = load(QStringLiteral("ПС 1"));
    turnUntil(loaded, 20000);
    ASSERT_EQ(loaded.times, 1);
    ASSERT_TRUE(loaded.outcome->status.ok()) << loaded.outcome->status.message.toStdString();
    const TArchive& archive = loaded.outcome->value.archive;
    for (std::size_t list = 0; list < archive.Events.size(); ++list) {
        ASSERT_EQ(archive.Events[list].size(), 2048u) << "list " << list;
        // Newest first, as it was read; the years the history gave are the read's own.
        EXPECT_EQ(archive.Events[list].front(), read.archive.Events[list].front());
        EXPECT_EQ(archive.Events[list].back(), read.archive.Events[list].back());
    }
    EXPECT_EQ(archive.Daily, read.archive.Daily);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackgroundWork, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

} // namespace
