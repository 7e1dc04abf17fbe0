#pragma once
// Exit statuses of zidave-cli. 1..3 are the driver's result codes of the failed transaction.

namespace cli {

enum ExitCode : int {
    ExitSuccess = 0,
    ExitPort = 1,
    ExitWrongData = 2,
    ExitAborted = 3,
    // collect: some due monitors were not read, or none of them.
    ExitSomeFailed = 1,
    ExitNoneCollected = 2,
    ExitUsage = 64,
    // An archive or configuration file that cannot be read.
    ExitNoInput = 66,
    // An output file that cannot be written.
    ExitCannotCreate = 73,
    // The history cannot be opened, is of a newer schema, or a write into it failed.
    ExitHistory = 74,
    // Another program held the history longer than the busy time-out: try again later.
    ExitHistoryLocked = 75,
};

} // namespace cli
