#pragma once
// The driver's completions arrive through the main thread's event loop: tests spin it.

#include <QCoreApplication>
#include <chrono>
#include <functional>

// Processes events until done() or the limit; returns done().
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
