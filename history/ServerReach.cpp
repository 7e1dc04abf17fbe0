/*
 * Makes a trial connection with libpq's non-blocking calls: the start call begins it, then a loop
 * waits on the socket in short slices and lets libpq take its next step when the socket is ready.
 * Between slices it looks at the stop flag and the deadline. The connection is closed on every way
 * out, so the caller gets just the outcome and a reason.
 */
#include "ServerReach.h"

#include "Text.h"

#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <vector>

namespace history {

namespace {

// How often the connect looks at the stop flag.
constexpr int stepMs = 50;

struct Finish {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

// The text belongs to the connection, so it is copied here before PQfinish frees it; trimming
// drops libpq's closing line end.
QString reasonOf(PGconn* connection) {
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

} // namespace

ServerReach reachServer(const Location& where, std::chrono::milliseconds bound,
                        const std::atomic<bool>* stop) {
    // Empty values are left to libpq's defaults and environment, as Qt's driver leaves them.
    const QByteArray host = where.host.toUtf8();
    // Port 0 turns into an empty string, which libpq takes as not given, where "0" would be a bad
    // port.
    const QByteArray port = where.port != 0 ? QByteArray::number(where.port) : QByteArray();
    const QByteArray user = where.user.toUtf8();
    const QByteArray database = where.database.toUtf8();
    const std::vector<const char*> keys{"host", "port", "user", "dbname", "application_name",
                                        nullptr};
    // Paired with keys by position, so both lists must change together.
    const std::vector<const char*> values{host.constData(),     port.constData(), user.constData(),
                                          database.constData(), "zidave",         nullptr};
    const std::unique_ptr<PGconn, Finish> connection(
        PQconnectStartParams(keys.data(), values.data(), 0));
    if (!connection)
        return {ServerReach::Unreachable, Text::tr("out of memory")};
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // libpq asks that the first wait be for writing, as if PQconnectPoll had already said so.
    PostgresPollingStatusType step =
        PQstatus(connection.get()) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (step != PGRES_POLLING_OK) {
        if (step == PGRES_POLLING_FAILED)
            return {ServerReach::Unreachable, reasonOf(connection.get())};
        if (stop && stop->load())
            return {ServerReach::Stopped, {}};
        if (std::chrono::steady_clock::now() >= deadline)
            return {ServerReach::Unreachable,
                    Text::tr("no answer within %1 s")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(bound).count())};
        // The socket may change between the steps (another address of the host).
        pollfd wait{PQsocket(connection.get()),
                    short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // On a time-out or a signal the step stays as it is, and the loop comes round to the stop
        // flag and the deadline.
        if (::poll(&wait, 1, stepMs) > 0)
            step = PQconnectPoll(connection.get());
    }
    return {ServerReach::Reached, {}};
}

} // namespace history
