// The driver's port parameters while it is idle: baud index, port number, device path.
#include "FakeSerialLine.h"
#include "serial/ComDriver.h"
#include "tests/support/NamedCases.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using named::PrintTo;

TEST(DriverSettings, FreshDriverHasTheDefaultLine) {
    TComDriver driver(fakeLineFactory(std::make_shared<FakeLineScript>()));
    EXPECT_EQ(driver.PortNumber, 0);
    EXPECT_EQ(driver.WaitTime, 500);
    EXPECT_EQ(driver.LineControl, 1);
    // No line is open until something asks for one, so the handle tests false.
    EXPECT_FALSE(driver.Handle);
    EXPECT_EQ(driver.PortConfig.dcb.DCBlength, 28u);
    EXPECT_EQ(driver.PortConfig.dcb.BaudRate, 57600u);
    EXPECT_EQ(driver.PortConfig.dcb.Flags, 2u);
    EXPECT_EQ(driver.PortConfig.dcb.ByteSize, 8);
    EXPECT_EQ(driver.PortConfig.dcb.Parity, 0);
    EXPECT_EQ(driver.PortConfig.dcb.StopBits, 0);
}

// One change to a driver, and the index and rate it must show afterwards.
struct BaudStep {
    const char* action;
    std::function<void(TComDriver&)> apply;
    uint8_t index;
    uint32_t rate;
};

TEST(DriverSettings, BaudIndexFollowsTheTable) {
    // The steps share one driver and must stay in this order: indices 15 and 255 lie past the last
    // index, 14, so they must leave the 3 and 1200 set by the step before them.
    const std::vector<BaudStep> steps{
        {"fresh", [](TComDriver&) {}, 11, 57600},
        {"index 3", [](TComDriver& d) { d.SetBaudIndex(3); }, 3, 1200},
        {"index 15 is ignored", [](TComDriver& d) { d.SetBaudIndex(15); }, 3, 1200},
        {"index 255 is ignored", [](TComDriver& d) { d.SetBaudIndex(255); }, 3, 1200},
        {"last index", [](TComDriver& d) { d.SetBaudIndex(14); }, 14, 256000},
        {"first index", [](TComDriver& d) { d.SetBaudIndex(0); }, 0, 110},
        {"rate not in the table", [](TComDriver& d) { d.PortConfig.dcb.BaudRate = 12345; }, 6,
         12345},
    };
    TComDriver driver(fakeLineFactory(std::make_shared<FakeLineScript>()));
    for (const BaudStep& step : steps) {
        SCOPED_TRACE(step.action);
        step.apply(driver);
        // The index follows the rate in the DCB, even when that is written directly: 12345 matches
        // no table entry and reads back as index 6, though the step before had left index 0. The
        // rate itself stays 12345.
        EXPECT_EQ(driver.GetBaudIndex(), step.index);
        EXPECT_EQ(driver.PortConfig.dcb.BaudRate, step.rate);
    }
}

TEST(DriverSettings, SetPortNumberWhileClosedOnlyStoresIt) {
    // The test keeps its own reference to the script that the factory uses, so it can see
    // afterwards whether a line was made.
    auto script = std::make_shared<FakeLineScript>();
    TComDriver driver(fakeLineFactory(script));
    // Port 0 is already the current one and port 3 is a change; neither may make a line or leave
    // an event.
    driver.SetPortNumber(0);
    EXPECT_EQ(driver.PortNumber, 0);
    driver.SetPortNumber(3);
    EXPECT_EQ(driver.PortNumber, 3);
    EXPECT_FALSE(driver.Handle);
    EXPECT_EQ(script->linesMade(), 0);
    EXPECT_TRUE(script->events().empty());
}

// In environment, nullptr and "" are different inputs: the first removes the variable, the second
// sets it to an empty value. Both must give the same result.
struct PathCase {
    const char* name;
    uint8_t portNumber;
    const char* environment; // nullptr: unset
    const char* mapping;     // nullptr: none
    const char* path;
};

class DevicePathResolution : public ::testing::TestWithParam<PathCase> {};

TEST_P(DevicePathResolution, PrefersEnvironmentThenMappingThenTtyS) {
    const PathCase& c = GetParam();
    const QByteArray variable = TComDriver::PortEnvironmentName(c.portNumber);
    // The variable is set or removed for each case, since a value from the machine running the
    // tests would otherwise win over the mapping and the default. The name is declared first and
    // so outlives this object, which is given a pointer into it.
    const ScopedEnvironment environment(variable.constData(),
                                        c.environment ? std::optional<QByteArray>(c.environment)
                                                      : std::nullopt);
    TComDriver driver(fakeLineFactory(std::make_shared<FakeLineScript>()));
    if (c.mapping)
        driver.SetPortMapping(c.portNumber, QString::fromUtf8(c.mapping));
    // DevicePath() without an argument resolves the current port, so the number must match the one
    // used for the variable and the mapping.
    driver.PortNumber = c.portNumber;
    EXPECT_EQ(driver.DevicePath().toStdString(), c.path);
}

// The default path takes the zero-based port number as it is, so port 9 gives /dev/ttyS9. With
// both sources set for port 1, /dev/pts/9 from the environment wins; for port 2 the empty variable
// is passed over and the mapping gives /dev/ttyACM0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePathResolution,
    ::testing::Values(PathCase{"Com1Default", 0, nullptr, nullptr, "/dev/ttyS0"},
                      PathCase{"Com4Default", 3, nullptr, nullptr, "/dev/ttyS3"},
                      PathCase{"Com10Default", 9, nullptr, nullptr, "/dev/ttyS9"},
                      PathCase{"Mapping", 1, nullptr, "/dev/ttyUSB0", "/dev/ttyUSB0"},
                      PathCase{"EnvironmentOverMapping", 1, "/dev/pts/9", "/dev/ttyUSB0",
                               "/dev/pts/9"},
                      PathCase{"EmptyEnvironmentIsUnset", 2, "", "/dev/ttyACM0", "/dev/ttyACM0"}),
    named::CaseName{});

TEST(DriverSettings, ClearedMappingFallsBackToTtyS) {
    TComDriver driver(fakeLineFactory(std::make_shared<FakeLineScript>()));
    driver.SetPortMapping(2, QStringLiteral("/dev/ttyUSB1"));
    driver.ClearPortMapping(2);
    // The path is asked for by number here, as the fresh driver's current port is 0.
    EXPECT_EQ(driver.DevicePath(2), QStringLiteral("/dev/ttyS2"));
    EXPECT_TRUE(driver.PortMappings().empty());
}

} // namespace
