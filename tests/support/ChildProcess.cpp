/*
 * Starts a program with fork and exec and gathers its standard output and error from two pipes
 * into memory. collect does the pipe reading: readLine, waitForError and wait call it with what is
 * left of their own limit, so waiting on one stream also drains the other and a full pipe does not
 * stall the child meanwhile. A pipe descriptor of -1 means closed, and a Pid of -1 means not
 * started or already reaped.
 */
#include "tests/support/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace {

// Strings that stay alive until exec, and the pointer array that execve wants.
struct CStrings {
    explicit CStrings(const QStringList& texts) {
        for (const QString& text : texts)
            storage.push_back(QFile::encodeName(text));
        // Pointers are taken only once storage is complete, since a later push_back could move the
        // arrays they come from.
        for (QByteArray& bytes : storage)
            pointers.push_back(bytes.data());
        pointers.push_back(nullptr);
    }
    std::vector<QByteArray> storage;
    std::vector<char*> pointers;
};

// Never negative, because poll takes a negative timeout as no limit: 1000 ms allowed and 1200
// elapsed gives 0, not -200.
int leftOf(const QElapsedTimer& clock, int timeoutMs) {
    return static_cast<int>(qMax<qint64>(0, timeoutMs - clock.elapsed()));
}

} // namespace

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& standardInput) {
    // These strings are built before the fork: if other threads exist, the child may not allocate
    // memory between fork and exec.
    const CStrings argv(QStringList{program} + arguments);
    const CStrings envp(environment.toStringList());
    const QByteArray inputPath = QFile::encodeName(standardInput);
    int outPipe[2];
    int errPipe[2];
    // With O_CLOEXEC the original descriptors vanish at exec, while the copies that dup2 makes
    // stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return;
    }
    Pid = ::fork();
    if (Pid == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        const int input = ::open(inputPath.constData(), O_RDONLY);
        ::dup2(input, STDIN_FILENO);
        ::execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    OutPipe = outPipe[0];
    ErrPipe = errPipe[0];
}

ChildProcess::~ChildProcess() {
    // wait resets Pid once it has reaped the child, so a number the system may have reused is not
    // killed here.
    if (Pid > 0) {
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
    }
    for (const int fd : {OutPipe, ErrPipe})
        if (fd >= 0)
            ::close(fd);
}

void ChildProcess::signal(int number) {
    if (Pid > 0)
        ::kill(Pid, number);
}

bool ChildProcess::collect(int timeoutMs) {
    std::vector<pollfd> fds;
    for (const int fd : {OutPipe, ErrPipe})
        if (fd >= 0)
            fds.push_back({fd, POLLIN, 0});
    if (fds.empty())
        return false;
    // A timeout is not the end of output, so the caller gets true and checks its own clock.
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return true;
    for (const pollfd& p : fds) {
        if (p.revents == 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
        const bool isOut = p.fd == OutPipe;
        if (n > 0) {
            (isOut ? Out : Err).append(buffer, n);
        } else {
            // A reference to the member, so that the -1 set below keeps later calls from polling
            // the closed pipe.
            int& fd = isOut ? OutPipe : ErrPipe;
            ::close(fd);
            fd = -1;
        }
    }
    return OutPipe >= 0 || ErrPipe >= 0;
}

std::optional<QString> ChildProcess::readLine(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!Out.contains('\n')) {
        if (OutPipe < 0 || clock.elapsed() >= timeoutMs)
            return std::nullopt;
        collect(leftOf(clock, timeoutMs));
    }
    const qsizetype end = Out.indexOf('\n');
    const QString line = QString::fromLocal8Bit(Out.left(end));
    // Takes the newline too: "ab\ncd" has end 2, loses 3 bytes and leaves "cd" for the next call.
    Out.remove(0, end + 1);
    return line;
}

bool ChildProcess::waitForError(const QByteArray& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!Err.contains(text) && clock.elapsed() < timeoutMs)
        if (!collect(leftOf(clock, timeoutMs)))
            break;
    return Err.contains(text);
}

std::optional<int> ChildProcess::wait(int timeoutMs) {
    if (Pid <= 0)
        return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && collect(leftOf(clock, timeoutMs))) {
    }
    int status = 0;
    rusage usage{};
    // Closed pipes do not prove that the child has ended, so its state is polled until the same
    // deadline.
    while (::wait4(Pid, &status, WNOHANG, &usage) == 0) {
        if (clock.elapsed() >= timeoutMs)
            return std::nullopt;
        ::usleep(1000);
    }
    Pid = -1;
    PeakResidentKb = usage.ru_maxrss;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return std::nullopt;
}

} // namespace testsupport
