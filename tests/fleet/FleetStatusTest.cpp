// Where each monitor stands at a given moment: due, overdue, and what the history knows.
#include "fleet/FleetStatus.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using named::PrintTo;

constexpr TDateTime now = 46000.5; // a noon
constexpr double hour = 1.0 / 24;

struct StatusCase {
    const char* name;
    std::chrono::seconds every;
    std::optional<double> hoursSinceRead;
    bool due;
    bool overdue;
};

class FleetStatusAt : public testing::TestWithParam<StatusCase> {};

TEST_P(FleetStatusAt, TellsDueAndOverdueFromTheLastGoodRead) {
    const StatusCase& c = GetParam();
    fleet::Fleet fleet;
    fleet.monitors.push_back({});
    fleet.monitors[0].name = QStringLiteral("ПС");
    fleet.monitors[0].every = c.every;
    std::map<QString, history::MonitorActivity> activity;
    if (c.hoursSinceRead)
        activity[QStringLiteral("ПС")].lastGoodRead = now - *c.hoursSinceRead * hour;
    history::Attempt failed;
    failed.outcome = history::AttemptOutcome::PortError;
    activity[QStringLiteral("ПС")].lastAttempt = failed;
    const auto status = fleet::fleetStatus(fleet, activity, now);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].due, c.due);
    EXPECT_EQ(status[0].overdue, c.overdue);
    EXPECT_EQ(status[0].lastAttempt, failed);
}

// A daily monitor: due from 23 h 50 min (the slack of ten minutes), overdue after 30 h (a
// quarter of the day's grace); an hourly one is overdue only after two hours.
INSTANTIATE_TEST_SUITE_P(Cases, FleetStatusAt,
                         testing::Values(StatusCase{"never_read", 24h, std::nullopt, true, true},
                                         StatusCase{"read_an_hour_ago", 24h, 1.0, false, false},
                                         StatusCase{"within_the_slack", 24h, 23.9, true, false},
                                         StatusCase{"before_the_slack", 24h, 23.8, false, false},
                                         StatusCase{"in_the_grace", 24h, 29.9, true, false},
                                         StatusCase{"past_the_grace", 24h, 30.1, true, true},
                                         StatusCase{"hourly_in_its_grace", 1h, 1.9, true, false},
                                         StatusCase{"hourly_past_its_grace", 1h, 2.1, true, true}),
                         named::CaseName{});

} // namespace
