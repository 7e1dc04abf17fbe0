#pragma once
// Runs zidave-cli as a child process, as a script would.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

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
QProcessEnvironment environmentReachableFrom(const QString& folder);

ToolRun runTool(const QStringList& arguments, const QString& locale = {},
                const QString& program = toolPath());
ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& program = toolPath(),
                const QString& standardInput = QStringLiteral("/dev/null"));
