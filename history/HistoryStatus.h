#pragma once
// The outcome of a history operation: what went wrong, as a kind the caller can act on, and a
// message for the operator.

#include <QString>

namespace history {

struct Status {
    enum Code {
        Ok,
        CannotOpen,  // no such database, no access, server not reachable
        Locked,      // another writer held the database longer than the busy time-out
        NewerSchema, // written by a newer program; left as it is
        Refused,     // the input itself: an unknown device, a bad name
        Interrupted, // the stop flag rose (a signal); the transaction was rolled back
        Failed,      // any other database error; the transaction was rolled back
    };
    Code code = Ok;
    QString message;

    bool ok() const { return code == Ok; }
    static Status success() { return {}; }
};

} // namespace history
