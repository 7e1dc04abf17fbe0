#pragma once
// A suite run once for each mode of the converter: serve() starts a simulator behind a private
// ser2net of the case's mode, or skips the test with the reason when the machine has no
// ser2net (the test body then checks IsSkipped()).

#include "tests/support/NamedCases.h"
#include "tests/support/Ser2net.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

struct ModeCase {
    const char* name;
    Ser2net::Mode mode;
};

// Found by gtest for the cases' names.
using named::PrintTo;

inline const ModeCase ConverterModes[] = {{"Raw", Ser2net::Mode::Raw},
                                          {"Rfc2217", Ser2net::Mode::Rfc2217}};

class ConverterTest : public testing::TestWithParam<ModeCase> {
protected:
    void serve(const sim::Options& options) {
        if (Ser2net::program().isEmpty())
            GTEST_SKIP() << Ser2net::NotInstalled;
        line = std::make_unique<DeviceBehindConverter>(options, GetParam().mode);
        ASSERT_TRUE(line->ready()) << line->problem.toStdString();
        device = line->device.get();
        converter = line->converter.get();
    }

    std::unique_ptr<DeviceBehindConverter> line;
    sim::Device* device = nullptr;
    Ser2net* converter = nullptr;
};

} // namespace testsupport
