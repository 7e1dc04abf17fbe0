#pragma once
// A child program with its standard output and error on pipes. Plain fork and exec, since the
// thread sanitizer cannot follow the clone that QProcess uses.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace simtest {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of standard output without its newline; nullopt at the end or after timeoutMs.
    std::optional<std::string> readLine(int timeoutMs);
    void signal(int number);
    // The exit code, or nullopt if the child did not exit normally within timeoutMs.
    std::optional<int> wait(int timeoutMs);
    // Everything left on standard output or standard error (after wait).
    std::string restOfOutput();
    std::string errorOutput();

private:
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    std::string pending;
};

} // namespace simtest
