#pragma once
// The driver's completions arrive through the main thread's event loop: tests spin it.

#include <chrono>
#include <functional>

// Processes the calling thread's events until done() or the limit; returns done().
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
