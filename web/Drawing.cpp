#include "Drawing.h"

#include <condition_variable>

namespace web {

struct Drawing::Shared {
    std::mutex lock;
    std::condition_variable changed;
    bool closed = false;
};

namespace {

struct Result {
    std::optional<QByteArray> bytes;
};

} // namespace

Drawing::Drawing() : State(std::make_shared<Shared>()) {}

Drawing::~Drawing() {
    close();
}

std::optional<QByteArray> Drawing::draw(std::function<QByteArray()> job,
                                        std::chrono::milliseconds limit) {
    auto result = std::make_shared<Result>();
    {
        const std::lock_guard guard(State->lock);
        if (State->closed)
            return std::nullopt;
    }
    // The queued call owns what it needs: a worker that gave up leaves it nothing to touch
    // but the shared result.
    QMetaObject::invokeMethod(
        this,
        [state = State, result, job = std::move(job)] {
            {
                const std::lock_guard guard(state->lock);
                if (state->closed)
                    return;
            }
            QByteArray bytes = job();
            const std::lock_guard guard(state->lock);
            result->bytes = std::move(bytes);
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock wait(State->lock);
    State->changed.wait_for(wait, limit,
                            [&] { return State->closed || result->bytes.has_value(); });
    return result->bytes;
}

void Drawing::close() {
    const std::lock_guard guard(State->lock);
    State->closed = true;
    State->changed.notify_all();
}

} // namespace web
