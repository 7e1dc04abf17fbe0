// The device list read on a worker thread and handed to the thread that asked, on both engines.
#include "HeldHistory.h"
#include "HistoryBackend.h"

#include "history/BackgroundDeviceList.h"
#include "history/ReadWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <optional>

namespace {

using history::HistoryDatabase;
using testhistory::Engine;

// What reached the receiver, and on which thread.
struct Delivered {
    int times = 0;
    QThread* thread = nullptr;
    std::optional<history::DeviceList> list;
};

class BackgroundList : public testhistory::HistoryBackend {
protected:
    void keep(const QString& device) {
        history::ReadRecord read;
        read.device = device;
        read.readAt = 46082.5;
        read.source = QStringLiteral("test");
        read.host = QStringLiteral("test-host");
        HistoryDatabase database;
        ASSERT_NO_FATAL_FAILURE(open(database));
        const history::Status status = history::writeRead(database, read);
        ASSERT_TRUE(status.ok()) << status.message.toStdString();
    }

    std::unique_ptr<history::BackgroundDeviceList> start(const history::Location& where,
                                                         HistoryDatabase::Mode mode) {
        return std::make_unique<history::BackgroundDeviceList>(
            where, mode, [this](history::DeviceList list) {
                ++delivered.times;
                delivered.thread = QThread::currentThread();
                delivered.list = std::move(list);
            });
    }

    // Turns this thread's event loop for up to ms, or until something came.
    void turnUntilDelivered(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && delivered.times == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Delivered delivered;
};

TEST_P(BackgroundList, TheDevicesComeOnceOnTheThreadThatAsked) {
    keep(QStringLiteral("ПС 2"));
    keep(QStringLiteral("ПС 1"));
    const auto list = start(Where, HistoryDatabase::Mode::Read);
    turnUntilDelivered(10000);
    // Anything left on its way would come now.
    QCoreApplication::processEvents();
    ASSERT_EQ(delivered.times, 1);
    EXPECT_EQ(delivered.thread, QThread::currentThread());
    ASSERT_TRUE(delivered.list->status.ok()) << delivered.list->status.message.toStdString();
    ASSERT_EQ(delivered.list->devices.size(), 2u);
    EXPECT_EQ(delivered.list->devices[0].name, QStringLiteral("ПС 1"));
    EXPECT_EQ(delivered.list->devices[1].name, QStringLiteral("ПС 2"));
}

TEST_P(BackgroundList, AHistoryThatCannotBeOpenedComesAsItsReason) {
    history::Location nowhere = Where;
    nowhere.file = Dir.filePath(QStringLiteral("none.sqlite"));
    nowhere.database = QStringLiteral("no_such_history");
    const auto list = start(nowhere, HistoryDatabase::Mode::Read);
    turnUntilDelivered(10000);
    ASSERT_EQ(delivered.times, 1);
    EXPECT_EQ(delivered.list->status.code, history::Status::CannotOpen)
        << delivered.list->status.message.toStdString();
    EXPECT_TRUE(delivered.list->devices.empty());
}

// Given up while another program holds the history: the worker stops waiting for the lock at
// once (its wait would be 30 s), and nothing comes after.
TEST_P(BackgroundList, GivenUpWhileTheHistoryIsLockedItEndsAtOnceAndDeliversNothing) {
    keep(QStringLiteral("ПС 1"));
    testhistory::HeldHistory lock(Where);
    ASSERT_TRUE(lock.held);
    auto list = start(Where, HistoryDatabase::Mode::Write);
    turnUntilDelivered(300);
    ASSERT_EQ(delivered.times, 0) << "the list came through the lock";
    QElapsedTimer clock;
    clock.start();
    list.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    lock.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.times, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackgroundList, testing::Values(Engine::Sqlite, Engine::Postgres),
                         testhistory::engineName);

} // namespace
