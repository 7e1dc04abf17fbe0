#include "cli/OutputName.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>

namespace {

using named::PrintTo;

struct NameCase {
    const char* name;
    const char* pattern;
    int address;
    bool several;
    const char* expected;
};

class DeviceOutputName : public testing::TestWithParam<NameCase> {};

TEST_P(DeviceOutputName, Expands) {
    const NameCase& c = GetParam();
    EXPECT_EQ(cli::deviceOutputName(QString::fromUtf8(c.pattern), c.address, c.several),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeviceOutputName,
    testing::Values(NameCase{"one_device_kept", "day.qv", 3, false, "day.qv"},
                    NameCase{"several_before_extension", "day.qv", 3, true, "day-3.qv"},
                    NameCase{"several_without_extension", "out/day", 12, true, "out/day-12"},
                    NameCase{"dot_in_folder_only", "v1.2/day", 5, true, "v1.2/day-5"},
                    NameCase{"dot_in_folder_and_name", "v1.2/day.qv", 5, true, "v1.2/day-5.qv"},
                    NameCase{"last_dot_counts", "day.2024.qv", 7, true, "day.2024-7.qv"},
                    NameCase{"leading_dot_is_no_extension", "dir/.qv", 2, true, "dir/.qv-2"},
                    NameCase{"placeholder_several", "dev{addr}/a.qv", 9, true, "dev9/a.qv"},
                    NameCase{"placeholder_one_device", "a-{addr}.qv", 200, false, "a-200.qv"},
                    NameCase{"every_placeholder", "{addr}/{addr}.qv", 4, true, "4/4.qv"}),
    named::CaseName{});

TEST(OutputName, OtherPlaceholdersWork) {
    EXPECT_EQ(cli::expandOutputName(QStringLiteral("t{list}.csv"), QStringLiteral("{list}"),
                                    QStringLiteral("05"), true),
              QStringLiteral("t05.csv"));
    EXPECT_EQ(cli::expandOutputName(QStringLiteral("t.csv"), QStringLiteral("{list}"),
                                    QStringLiteral("05"), true),
              QStringLiteral("t-05.csv"));
}

} // namespace
