#pragma once
// Runs zidave-cli as a child process, as a script would. Plain fork and exec with pipes: the
// thread sanitizer cannot follow the clone that QProcess uses.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <sys/types.h>

struct ToolRun {
    int exitCode = -1;
    bool crashed = false; // killed by a signal, or still running at the time-out
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

QString toolPath();
// The caller's environment without ZIDAVE_COMn, with LC_ALL and LANG = locale when given.
QProcessEnvironment toolEnvironment(const QString& locale = {});

class ToolChild {
public:
    ToolChild(const QString& program, const QStringList& arguments,
              const QProcessEnvironment& environment);
    ~ToolChild(); // kills the child if it still runs
    ToolChild(const ToolChild&) = delete;
    ToolChild& operator=(const ToolChild&) = delete;

    pid_t pid() const { return Pid; }
    // Collects output until standard error holds text, the child ends, or timeoutMs pass.
    bool waitForError(const QByteArray& text, int timeoutMs);
    // Collects output until the child ends; false if it still runs after timeoutMs.
    bool wait(int timeoutMs);
    const ToolRun& run() const { return Run; }

private:
    // Reads what is there within timeoutMs; false once both pipes are closed.
    bool collect(int timeoutMs);

    pid_t Pid = -1;
    int Out = -1;
    int Err = -1;
    ToolRun Run;
};

ToolRun runTool(const QStringList& arguments, const QString& locale = {},
                const QString& program = toolPath());
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& program = toolPath());
