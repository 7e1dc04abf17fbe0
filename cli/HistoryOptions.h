#pragma once
// --db and --device: which history and which device a command writes or reads, and the exit
// status and message of what the history answers.

#include "Arguments.h"

#include "history/HistoryLocation.h"
#include "history/HistoryStatus.h"
#include "history/ReadWriter.h"

#include <atomic>
#include <optional>
#include <vector>

namespace cli {

struct HistoryTarget {
    history::Location location;
    QString device; // empty for commands that need none
};

// --db [DB] and --device NAME.
std::vector<OptionSpec> historyOptionSpecs();

// nullopt with the reason in error for a bad --db or --device; a target without a device
// when --device is not given (the caller decides whether it needs one).
std::optional<HistoryTarget> parseHistoryTarget(const ParsedArguments& arguments, QString& error);

// 0 for success; 66 for a device or input refused, 75 for a history locked too long, 74 for
// every other failure.
int historyExitCode(const history::Status& status);
// The same, with the failure's message printed.
int reportHistoryFailure(const history::Status& status);

// Writes one read and prints what it added, "what: ..." on standard error. The exit status;
// 3 when stop rose before the write was committed, which then keeps nothing.
int keepInHistory(const HistoryTarget& target, const history::ReadRecord& read, const QString& what,
                  const std::atomic<bool>& stop);

} // namespace cli
