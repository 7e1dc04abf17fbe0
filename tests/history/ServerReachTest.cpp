// The step-by-step connect to a PostgreSQL server: a stop ends it at once, a server that never
// answers within the bound, and one that answers.
#include "HistoryBackend.h"

#include "history/BackgroundHistory.h"
#include "history/ServerReach.h"
#include "tests/support/NamedCases.h"
#include "tests/support/SilentListener.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace {

using history::ServerReach;
using named::PrintTo;
using testsupport::SilentListener;

// The user and database names do not affect the outcome: the listener never answers, so nobody
// checks them. Only the loopback address and the listener's own port matter.
history::Location silentServer(const SilentListener& listener) {
    history::Location where;
    where.engine = history::Location::Postgres;
    where.host = QStringLiteral("127.0.0.1");
    where.port = listener.port();
    where.user = QStringLiteral("zidave");
    where.database = QStringLiteral("history");
    return where;
}

struct Silence {
    const char* name;
    SilentListener::Kind kind;
};

class SilentServer : public testing::TestWithParam<Silence> {
protected:
    // A skip here also keeps the test body from running, so no case measures times against a
    // listener that did not come up.
    void SetUp() override {
        if (!listener.ready())
            GTEST_SKIP() << listener.problem().toStdString();
    }
    // Built anew for each test, before SetUp runs. As a fixture member it outlives everything
    // local to the test body, including a connect still under way.
    SilentListener listener{GetParam().kind};
};

TEST_P(SilentServer, AStopFromAnotherThreadEndsTheConnectAtOnce) {
    std::atomic<bool> stop{false};
    // The 300 ms let the connect begin its wait first, so the flag has to interrupt a wait rather
    // than be found set at the start.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.store(true);
    });
    QElapsedTimer clock;
    clock.start();
    const ServerReach reach = reachServer(silentServer(listener), std::chrono::seconds(10), &stop);
    // Joined before the flag goes out of scope, since the thread writes to it. The clock is read
    // after this: a stop at 300 ms leaves about 700 ms to return.
    stopper.join();
    EXPECT_EQ(reach.outcome, ServerReach::Stopped) << reach.reason.toStdString();
    EXPECT_LT(clock.elapsed(), 1000) << "the connect's own wait is 10 s";
}

TEST_P(SilentServer, WithoutAStopTheConnectEndsAtItsBoundWithTheReason) {
    QElapsedTimer clock;
    clock.start();
    // Without a stop flag only the bound can end the wait. The elapsed time must fall from 1000 ms
    // up to 2000 ms, so giving up early fails as well as overrunning.
    const ServerReach reach = reachServer(silentServer(listener), std::chrono::seconds(1), nullptr);
    EXPECT_EQ(reach.outcome, ServerReach::Unreachable);
    EXPECT_EQ(reach.reason.toStdString(), "no answer within 1 s");
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 2000);
}

// The window's Cancel while its device list connects: the work ends at once.
TEST_P(SilentServer, AListGivenUpWhileItConnectsEndsAtOnce) {
    // Declared before the list because the callback holds a reference to it.
    bool delivered = false;
    auto list = std::make_unique<history::BackgroundHistory<std::vector<history::DeviceSummary>>>(
        silentServer(listener), history::HistoryDatabase::Mode::Read, history::listDevices,
        [&delivered](history::DeviceList) { delivered = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    // Destroying the object is the cancel. The clock covers just this call, so a destructor that
    // sat out the connect would show here.
    list.reset();
    EXPECT_LT(clock.elapsed(), 1000) << "the connect's own wait is 10 s";
    EXPECT_FALSE(delivered);
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentServer,
                         testing::Values(Silence{"ThatTakesTheConnectionAndNeverAnswers",
                                                 SilentListener::Kind::TakesConnections},
                                         Silence{"ThatDropsEveryAttempt",
                                                 SilentListener::Kind::DropsConnections}),
                         named::CaseName{});

class RunningServer : public testhistory::HistoryBackend {};

TEST_P(RunningServer, IsReachedAndARefusalSaysWhy) {
    const ServerReach reach = reachServer(Where, std::chrono::seconds(10), nullptr);
    EXPECT_EQ(reach.outcome, ServerReach::Reached) << reach.reason.toStdString();
    // Only the database name differs from the location just reached, so the failure comes from the
    // server's answer. It shares its outcome with a timeout; the reason tells them apart.
    history::Location unknown = Where;
    unknown.database = QStringLiteral("no_such_history");
    const ServerReach refused = reachServer(unknown, std::chrono::seconds(10), nullptr);
    EXPECT_EQ(refused.outcome, ServerReach::Unreachable);
    EXPECT_TRUE(refused.reason.contains(QStringLiteral("no_such_history")))
        << refused.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RunningServer, testing::Values(testhistory::Engine::Postgres),
                         testhistory::engineName);

} // namespace
