#pragma once
// Runs a step when the scope is left, also by an exception, unless dismissed first.

#include <utility>

template <typename Step> class ScopeExit {
public:
    explicit ScopeExit(Step step) : step(std::move(step)) {}
    ~ScopeExit() {
        if (armed)
            step();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() { armed = false; }

private:
    Step step;
    bool armed = true;
};
