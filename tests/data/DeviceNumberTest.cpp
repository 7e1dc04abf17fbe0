// Readings for programs: the device's float arithmetic, written with the fewest digits.
#include "data/DeviceNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(DeviceNumber, ReadingsReadBackAsTheirShortestDecimal) {
    struct Case {
        uint16_t raw;
        float coefficient;
        double expected;
    };
    for (const Case& c : {Case{150, 1.1f, 165}, Case{203, 1.1f, 223.3}, Case{1, 1.1f, 1.1},
                          Case{20, 1.08f, 21.6}, Case{0, 1.1f, 0}, Case{65535, 0.01f, 655.35}})
        EXPECT_EQ(shortestDecimal(scaledReading(c.raw, c.coefficient)), c.expected)
            << c.raw << " x " << c.coefficient;
    // Each stays the same float: nothing is rounded beyond what a float holds.
    EXPECT_EQ(static_cast<float>(shortestDecimal(1.1f)), 1.1f);
    EXPECT_EQ(static_cast<float>(shortestDecimal(1e-7f)), 1e-7f);
    EXPECT_TRUE(std::isnan(shortestDecimal(std::numeric_limits<float>::quiet_NaN())));
}

TEST(DeviceNumber, JsonWritesTheShortText) {
    const QJsonArray numbers{shortestDecimal(scaledReading(150, 1.1f)), shortestDecimal(1.1f),
                             shortestDecimal(scaledReading(203, 1.1f))};
    EXPECT_EQ(QJsonDocument(numbers).toJson(QJsonDocument::Compact),
              QByteArrayLiteral("[165,1.1,223.3]"));
}

} // namespace
