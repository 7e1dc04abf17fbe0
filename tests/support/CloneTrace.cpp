/*
 * Runs a program as a child of strace and returns the log of its clone calls with the exit code
 * and output. strace writes the log to a file in a temporary folder, which keeps it apart from the
 * program's output; it is read before the folder is removed on return.
 */
#include "tests/support/CloneTrace.h"

#include "tests/support/ChildProcess.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

CloneTrace traceClones(const QString& program, const QStringList& arguments,
                       QProcessEnvironment environment) {
    CloneTrace trace;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        trace.cannotTrace = QStringLiteral("strace is not installed");
        return trace;
    }
    QTemporaryDir folder;
    const QString calls = folder.filePath(QStringLiteral("calls"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    ChildProcess traced(strace,
                        QStringList{QStringLiteral("-f"), QStringLiteral("-o"), calls,
                                    QStringLiteral("-e"), QStringLiteral("trace=clone,clone3"),
                                    program} +
                            arguments,
                        environment);
    trace.exitCode = traced.wait(60000).value_or(-1);
    trace.output = traced.output() + traced.errorOutput();
    // Both conditions count: a program that merely prints the word ptrace but exits with 0 still
    // gets its calls read.
    if (trace.exitCode != 0 && traced.errorOutput().contains("ptrace")) {
        trace.cannotTrace = QStringLiteral("strace cannot trace here: ") +
                            QString::fromLocal8Bit(traced.errorOutput());
        return trace;
    }
    QFile file(calls);
    if (file.open(QIODevice::ReadOnly))
        trace.calls = file.readAll();
    return trace;
}

} // namespace testsupport
