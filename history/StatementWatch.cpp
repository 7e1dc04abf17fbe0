/*
 * Runs a thread that wakes at least every pollInterval and, while a statement is marked as
 * running, compares the clock and the stop flag with its limits. Past either one it shuts the
 * socket down once, which frees the caller blocked in libpq. One mutex guards the state shared by
 * the two threads.
 */
#include "StatementWatch.h"

#include <libpq-fe.h>
#include <sys/socket.h>

namespace history {

namespace {

// How often the thread looks at the stop flag.
constexpr std::chrono::milliseconds pollInterval{50};

} // namespace

// Thread is the last member, so all that watch() reads is set up before it starts.
StatementWatch::StatementWatch(pg_conn* connection, std::chrono::milliseconds bound,
                               const std::atomic<bool>* stop)
    : Bound(bound), Stop(stop), Socket(PQsocket(connection)), Thread([this] { watch(); }) {}

StatementWatch::~StatementWatch() {
    {
        const std::lock_guard guard(Lock);
        Quit = true;
    }
    Wake.notify_one();
    Thread.join();
}

void StatementWatch::started() {
    {
        const std::lock_guard guard(Lock);
        Running = true;
        Deadline = std::chrono::steady_clock::now() + Bound;
    }
    Wake.notify_one();
}

void StatementWatch::finished() {
    const std::lock_guard guard(Lock);
    Running = false;
}

bool StatementWatch::timedOut() const {
    const std::lock_guard guard(Lock);
    return TimedOut;
}

void StatementWatch::watch() {
    std::unique_lock guard(Lock);
    while (!Quit) {
        Wake.wait_for(guard, pollInterval);
        // After a cut nothing is evaluated again, so TimedOut keeps telling why it happened.
        if (!Running || Cut)
            continue;
        const bool stopped = Stop && Stop->load();
        TimedOut = std::chrono::steady_clock::now() >= Deadline;
        if ((stopped || TimedOut) && Socket >= 0) {
            // The waiting call then sees the connection end and returns with an error.
            ::shutdown(Socket, SHUT_RDWR);
            Cut = true;
        }
    }
}

} // namespace history
