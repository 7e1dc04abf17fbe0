#include "ToolProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int runTimeoutMs = 60000;

// Strings that stay alive until exec, and the pointer array that execve wants.
struct CStrings {
    explicit CStrings(const QStringList& texts) {
        for (const QString& text : texts)
            storage.push_back(QFile::encodeName(text));
        for (QByteArray& bytes : storage)
            pointers.push_back(bytes.data());
        pointers.push_back(nullptr);
    }
    std::vector<QByteArray> storage;
    std::vector<char*> pointers;
};

} // namespace

QString toolPath() {
    return QStringLiteral(ZIDAVE_CLI_PATH);
}

QProcessEnvironment toolEnvironment(const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (int n = 1; n <= 4; ++n)
        environment.remove(QStringLiteral("ZIDAVE_COM%1").arg(n));
    if (!locale.isEmpty()) {
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
    }
    return environment;
}

ToolChild::ToolChild(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    const CStrings argv(QStringList{program} + arguments);
    const CStrings envp(environment.toStringList());
    int outPipe[2];
    int errPipe[2];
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
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Out = outPipe[0];
    Err = errPipe[0];
}

ToolChild::~ToolChild() {
    if (Pid > 0) {
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
    }
    for (const int fd : {Out, Err})
        if (fd >= 0)
            ::close(fd);
}

bool ToolChild::collect(int timeoutMs) {
    std::vector<pollfd> fds;
    for (const int fd : {Out, Err})
        if (fd >= 0)
            fds.push_back({fd, POLLIN, 0});
    if (fds.empty())
        return false;
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return true;
    for (const pollfd& p : fds) {
        if (p.revents == 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
        int& fd = p.fd == Out ? Out : Err;
        if (n > 0) {
            (fd == Out ? Run.out : Run.err).append(buffer, n);
        } else {
            ::close(fd);
            fd = -1;
        }
    }
    return Out >= 0 || Err >= 0;
}

bool ToolChild::waitForError(const QByteArray& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!Run.err.contains(text) && clock.elapsed() < timeoutMs)
        if (!collect(static_cast<int>(timeoutMs - clock.elapsed())))
            break;
    return Run.err.contains(text);
}

bool ToolChild::wait(int timeoutMs) {
    if (Pid <= 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && collect(static_cast<int>(timeoutMs - clock.elapsed()))) {
    }
    int status = 0;
    while (::waitpid(Pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        ::usleep(1000);
    }
    Pid = -1;
    Run.crashed = !WIFEXITED(status);
    Run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& program) {
    QElapsedTimer clock;
    clock.start();
    ToolChild child(program, arguments, environment);
    ToolRun run;
    if (child.wait(runTimeoutMs))
        run = child.run();
    else
        run.crashed = true;
    run.elapsedMs = clock.elapsed();
    return run;
}

ToolRun runTool(const QStringList& arguments, const QString& locale, const QString& program) {
    return runTool(arguments, toolEnvironment(locale), program);
}
