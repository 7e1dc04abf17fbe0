/*
 * Collects one monitor through its own port and notes how each try went. collectMonitor sets up
 * the driver once, then loops: readOnce fills the store, a good read is written to the history,
 * and the try is recorded as an attempt, failed or not. One deadline, fixed before the first try,
 * bounds reads and pauses together, and the stop flag is polled in both. The caller gets the
 * outcome of the last try.
 */
#include "MonitorCollection.h"

#include "DeviceRead.h"
#include "ReadFailure.h"
#include "Text.h"

#include "data/DateTime.h"
#include "data/QV.h"
#include "history/KeptRead.h"
#include "history/ReadWriter.h"

#include <QDateTime>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <thread>

namespace cli {

namespace {

using Clock = std::chrono::steady_clock;
using history::AttemptOutcome;

TDateTime nowAsTDateTime() {
    return toTDateTime(QDateTime::currentDateTime());
}

// The path goes into mapping slot 0 and number 0 is then selected, so the first two lines must
// name the same slot.
void configure(TComDriver& driver, const ResolvedMonitor& resolved) {
    driver.SetPortMapping(0, resolved.devicePath);
    driver.SetPortNumber(0);
    driver.PortConfig.dcb = resolved.dcb;
    driver.LineControl = resolved.lineControl;
    driver.WaitTime = resolved.waitTime;
}

// Sleeps until then, or less when stop turns true; false when stopped.
bool pauseUntil(Clock::time_point then, const std::atomic<bool>& stop) {
    while (Clock::now() < then) {
        if (stop)
            return false;
        // Slices of at most 20 ms let a stop be noticed soon: with 50 ms left it sleeps about 20,
        // 20 and 10.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(then - Clock::now(), std::chrono::milliseconds(20)));
    }
    // A stop raised during the last slice still counts, though the time has come.
    return !stop;
}

struct Try {
    AttemptOutcome outcome = AttemptOutcome::Ok;
    QString reason;
    qint64 bytes = 0;
};

// Reads the blocks in order and ends at the first that fails, so bytes is then the whole blocks
// before it plus the driver's Received count.
Try readOnce(TQV& store, const ResolvedMonitor& resolved, Clock::time_point deadline,
             const std::atomic<bool>& stop) {
    const fleet::Monitor& monitor = resolved.monitor;
    // Blocks left by a failed try must not mix with those of the next one.
    store.Clear();
    const auto cancelled = [&] { return stop || Clock::now() >= deadline; };
    std::vector<std::optional<uint8_t>> blocks;
    // A monitor without kinds gets one pass with no kind, the whole device.
    if (monitor.kinds.empty())
        blocks.push_back(std::nullopt);
    for (const uint8_t kind : monitor.kinds)
        blocks.push_back(kind);
    Try result;
    for (const auto& kind : blocks) {
        const uint8_t code = runDeviceRead(store, monitor.address, kind, cancelled, [](int) {});
        if (code == TComDriver::ResultOk) {
            // A single kind counts as one reply and the whole device as five, so two kinds add up
            // to 2 x ReplySize.
            result.bytes += kind ? TComDriver::ReplySize : 5 * TComDriver::ReplySize;
            continue;
        }
        result.bytes += store.Com->Received;
        if (code == TComDriver::ResultAborted) {
            // Both causes end the read as aborted, so they are told apart here; when both hold,
            // stop wins.
            const bool timedOut = !stop && Clock::now() >= deadline;
            result.outcome = timedOut ? AttemptOutcome::TimeLimit : AttemptOutcome::Aborted;
            result.reason = timedOut ? Text::tr("the time limit of %1 passed")
                                           .arg(fleet::intervalText(monitor.timeLimit))
                                     : Text::tr("aborted");
        } else {
            result.outcome = code == TComDriver::ResultPortError ? AttemptOutcome::PortError
                                                                 : AttemptOutcome::WrongData;
            result.reason = failureText(code, *store.Com, resolved.label);
        }
        return result;
    }
    return result;
}

} // namespace

CollectionResult collectMonitor(TQV& store, history::HistoryDatabase& database,
                                const ResolvedMonitor& resolved, const std::atomic<bool>& stop) {
    const fleet::Monitor& monitor = resolved.monitor;
    const auto deadline = Clock::now() + monitor.timeLimit;
    configure(*store.Com, resolved);
    CollectionResult result;
    int pauseMs = FirstRetryPauseMs;
    // The first try is not a retry: retries of 2 allows three tries, 0 allows one.
    for (int attempt = 0; attempt <= monitor.retries; ++attempt) {
        if (attempt > 0) {
            // The pause is cut at the deadline. Leaving here starts no new try, so the result
            // keeps the failure of the one before.
            if (!pauseUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(pauseMs)),
                            stop) ||
                Clock::now() >= deadline)
                break;
            // The pauses run 1000, 2000, 4000 and so on to 32000 ms, then stay at 60000.
            pauseMs = std::min(pauseMs * 2, LastRetryPauseMs);
        }
        history::Attempt record;
        record.monitor = monitor.name;
        record.port = resolved.label;
        record.host = QSysInfo::machineHostName();
        record.startedAt = nowAsTDateTime();
        Try done = readOnce(store, resolved, deadline, stop);
        record.endedAt = nowAsTDateTime();
        if (done.outcome == AttemptOutcome::Ok) {
            // The end of the read: every event it holds happened before.
            const history::ReadOrigin origin{monitor.name, monitor.address, record.endedAt,
                                             resolved.label};
            const history::Status kept =
                history::writeRead(database, history::keptRead(origin, store));
            // A read that the history refuses counts as a failed try, so the device is read again
            // while tries remain.
            if (!kept.ok()) {
                done.outcome = AttemptOutcome::NotKept;
                done.reason = kept.message;
            }
        }
        record.outcome = done.outcome;
        record.reason = done.reason;
        record.bytes = done.bytes;
        // A failure to record changes neither the outcome nor the loop, and a later success does
        // not clear the message.
        if (const history::Status recorded = history::recordAttempt(database, record);
            !recorded.ok())
            result.recordProblem = recorded.message;
        result.outcome = done.outcome;
        result.reason = done.reason;
        result.tries = attempt + 1;
        // PortError, WrongData and NotKept go on to another try.
        if (done.outcome == AttemptOutcome::Ok || done.outcome == AttemptOutcome::Aborted ||
            done.outcome == AttemptOutcome::TimeLimit)
            break;
    }
    return result;
}

} // namespace cli
