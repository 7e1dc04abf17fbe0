/*
 * Takes a snapshot of the driver at each completion, and waitFor spins the event loop until enough
 * are stored.
 */
#include "CompletionProbe.h"

#include "tests/support/EventLoop.h"

CompletionProbe::CompletionProbe(TComDriver& driver, std::function<void(TComDriver*)> then) {
    // The callback holds this, so the probe must stay in place while the driver can complete.
    driver.OnComplete = [this, then = std::move(then)](TComDriver* sender) {
        completions.push_back({sender, QThread::currentThread(), sender->Result, sender->Received,
                               sender->Handle, sender->IsParked(),
                               std::chrono::steady_clock::now()});
        if (then)
            then(sender);
    };
}

bool CompletionProbe::waitFor(size_t count, std::chrono::milliseconds limit) {
    return spinUntil([&] { return completions.size() >= count; }, limit);
}
