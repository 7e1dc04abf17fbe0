#pragma once
// A child program with its standard output and error on pipes and its input on /dev/null (or a
// file). Plain fork and exec, since the thread sanitizer cannot follow the clone that QProcess
// uses.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                 const QString& standardInput = QStringLiteral("/dev/null"));
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void signal(int number);
    bool running() const { return Pid > 0; }
    pid_t pid() const { return Pid; }

    // One line of standard output without its newline; nullopt at its end or after timeoutMs.
    std::optional<QString> readLine(int timeoutMs);
    // Collects output until standard error holds text, the child closes its pipes, or timeoutMs
    // pass.
    bool waitForError(const QByteArray& text, int timeoutMs);
    // Collects output until the child ends. The exit code, or nullopt if a signal ended the child
    // or it still runs after timeoutMs.
    std::optional<int> wait(int timeoutMs);

    // The most memory the child (and what it waited for) held, once wait has seen it end.
    long peakResidentKb() const { return PeakResidentKb; }

    // Standard output not taken by readLine, and standard error, as collected so far.
    const QByteArray& output() const { return Out; }
    const QByteArray& errorOutput() const { return Err; }

private:
    // Reads what arrives within timeoutMs; false once both pipes are closed.
    bool collect(int timeoutMs);

    pid_t Pid = -1;
    int OutPipe = -1;
    int ErrPipe = -1;
    QByteArray Out;
    QByteArray Err;
    long PeakResidentKb = 0;
};

} // namespace testsupport
