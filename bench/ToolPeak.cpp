/*
 * Runs a program in a forked child and takes its peak memory from the usage that wait4 returns for
 * that child alone, so the benchmark's own memory stays out of the figure.
 */
#include "ToolPeak.h"

#include <QFile>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

long toolPeakKiB(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    // These pointers refer into storage, which must stay unchanged until execv.
    for (QByteArray& text : storage)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LC_ALL", "ru_RU.UTF-8", 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the parent's exit handlers, and 127 becomes
        // -1 below.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace bench
