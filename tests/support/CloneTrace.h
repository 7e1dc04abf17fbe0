#pragma once
// The threads a program makes, as strace sees its clone calls.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct CloneTrace {
    QString cannotTrace; // why not, when strace is missing or may not trace here
    int exitCode = -1;   // the program's; -1 if a signal ended it or it ran past a minute
    QByteArray output;   // its standard output and error, with strace's own
    QByteArray calls;    // strace's lines of clone and clone3
};

// Runs program under strace -f, with the leak checker off: it cannot run under a tracer, and
// would start a thread of its own.
CloneTrace traceClones(const QString& program, const QStringList& arguments,
                       QProcessEnvironment environment);

} // namespace testsupport
