/*
 * Runs a program with its standard output and error on two pipes, and lets a test read its lines,
 * signal it and collect its exit code. A positive pid means a child not yet reaped: wait sets it
 * to -1, after which signal and the destructor leave that number alone. Bytes read past the end of
 * a line stay in pending for the next readLine or for restOfOutput. The two functions that take
 * remaining output do not wait, so they give the full text only after the child has ended.
 */
#include "tests/sim/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace simtest {
namespace {

// The zero timeout makes poll return at once when nothing is there. At the end of the pipe poll
// still reports it, and read then gives 0, which ends the loop.
std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        pollfd in{fd, POLLIN, 0};
        if (poll(&in, 1, 0) <= 0)
            return text;
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count <= 0)
            return text;
        text.append(chunk, static_cast<size_t>(count));
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC closes the pipe ends themselves at exec. The copies made by dup2 lack the flag, so
    // the program keeps just its standard output and error.
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the
        // parent, and wait then gives 127.
        _exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent has closed its write ends, as otherwise reading would never reach the end of the
    // output.
    out = outPipe[0];
    err = errPipe[0];
}

ChildProcess::~ChildProcess() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
}

std::optional<std::string> ChildProcess::readLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pending.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd in{out, POLLIN, 0};
        // The deadline is fixed once, so output that arrives in small pieces does not extend the
        // wait.
        if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char chunk[256];
        const ssize_t count = ::read(out, chunk, sizeof chunk);
        if (count <= 0)
            return std::nullopt;
        pending.append(chunk, static_cast<size_t>(count));
    }
    const size_t end = pending.find('\n');
    std::string line = pending.substr(0, end);
    // With "a\nb" pending, "a" is returned and "b" stays for the next call.
    pending.erase(0, end + 1);
    return line;
}

void ChildProcess::signal(int number) {
    if (pid > 0)
        ::kill(pid, number);
}

// An empty result means a timeout, an end by a signal, or no child left to wait for.
std::optional<int> ChildProcess::wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid > 0) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            pid = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::string ChildProcess::restOfOutput() {
    return pending + readAll(out);
}

std::string ChildProcess::errorOutput() {
    return readAll(err);
}

} // namespace simtest
