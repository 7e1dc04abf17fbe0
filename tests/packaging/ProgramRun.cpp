/*
 * Waits for the child to end, or for the time-out, before it decodes both output streams as UTF-8
 * into the result.
 */
#include "ProgramRun.h"

#include "tests/support/ChildProcess.h"

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeoutMs) {
    testsupport::ChildProcess child(program, arguments, environment);
    ProgramRun run;
    run.exitCode = child.wait(timeoutMs);
    run.out = QString::fromUtf8(child.output());
    run.err = QString::fromUtf8(child.errorOutput());
    return run;
}
