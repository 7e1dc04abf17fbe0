#pragma once
// Records every completion of a driver on the thread it runs on, and spins the event loop of
// the test's (main) thread until enough of them have come.

#include "serial/ComDriver.h"
#include "tests/support/EventLoop.h"

#include <QThread>
#include <chrono>
#include <functional>
#include <vector>

struct Completion {
    TComDriver* sender;
    QThread* thread;
    uint8_t result;
    uint16_t received;
    bool handleOpen;
    bool driverParked;
    std::chrono::steady_clock::time_point at;
};

class CompletionProbe {
public:
    // Installs itself as driver.OnComplete; then(driver) runs after each record, if set.
    explicit CompletionProbe(TComDriver& driver, std::function<void(TComDriver*)> then = {});
    bool waitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));

    std::vector<Completion> completions;
};
