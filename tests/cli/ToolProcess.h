#pragma once
// Runs zidave-cli as a child process, as a script would.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>
#include <string>

struct ToolRun {
    int exitCode = -1;
    bool crashed = false; // killed by a signal, or still running at the time-out
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
    long peakResidentKb = 0;
};

QString toolPath();
// The caller's environment without ZIDAVE_COMn, with LC_ALL and LANG = locale when given.
QProcessEnvironment toolEnvironment(const QString& locale = {});

// The tool's environment for a run as another user from folder: the sanitizers' options name
// suppression files in the checkout, which that user may not be able to read, so copies in
// folder stand in for them.
QProcessEnvironment environmentReachableFrom(const QString& folder, const QString& locale = {});

// The tool as the user nobody runs it: a copy in folder, since the checkout may lie where
// nobody may not go (root's home, a private temporary folder), with its environment.
struct NobodysTool {
    QString program;
    QProcessEnvironment environment;
};
// Opens folder to everyone and copies the tool there. Nothing, with the reason in why, when
// nobody cannot run it there: not root, no runuser, a folder that nobody cannot reach.
std::optional<NobodysTool> toolForNobody(const QString& folder, std::string& why,
                                         const QString& locale = {});
ToolRun runAsNobody(const NobodysTool& tool, const QStringList& arguments);

ToolRun runTool(const QStringList& arguments, const QString& locale = {},
                const QString& program = toolPath());
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& program = toolPath(),
                const QString& standardInput = QStringLiteral("/dev/null"));
