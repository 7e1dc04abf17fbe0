#pragma once
// A thread that watches the statements of one PostgreSQL connection, so that a server that
// stops answering cannot hold the program: a statement left unanswered past the bound, or one
// that runs when the stop flag rises, has its connection cut. The server rolls the transaction
// back; the commit never reached it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct pg_conn;

namespace history {

class StatementWatch {
public:
    // connection: the libpq connection of the history; stop may be null.
    StatementWatch(pg_conn* connection, std::chrono::milliseconds bound,
                   const std::atomic<bool>* stop);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Around each statement sent to the server.
    void started();
    void finished();
    // Whether the connection was cut because the server did not answer in time.
    bool timedOut() const;

private:
    void watch();

    const std::chrono::milliseconds Bound;
    const std::atomic<bool>* const Stop;
    const int Socket;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    bool Running = false; // a statement is on its way
    bool Quit = false;
    bool Cut = false;
    bool TimedOut = false;
    std::chrono::steady_clock::time_point Deadline;
    std::thread Thread;
};

} // namespace history
