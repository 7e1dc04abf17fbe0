#pragma once
// The simulated device, started on a pseudo-terminal of its own; a failure to start is the
// test's failure, with the simulator's reason.

#include "sim/SimDevice.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

inline std::unique_ptr<sim::Device> startDevice(const sim::Options& options = {}) {
    auto device = std::make_unique<sim::Device>(options);
    std::string error;
    if (!device->start(error))
        ADD_FAILURE() << "simulator: " << error;
    return device;
}
