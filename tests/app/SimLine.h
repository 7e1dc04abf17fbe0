#pragma once
// A simulated device on a pseudo-terminal, wired to COM1 of a window's store.

#include "app/MainForm.h"
#include "tests/support/StartedDevice.h"

#include <gtest/gtest.h>
#include <memory>

inline std::unique_ptr<sim::Device> wireDevice(TMainForm& form, const sim::Options& options,
                                               uint16_t waitTime = 100) {
    auto device = startDevice(options);
    form.Store->Com->SetPortMapping(0, QString::fromStdString(device->slavePath()));
    form.Store->Com->PortNumber = 0;
    form.Store->Com->WaitTime = waitTime;
    return device;
}
