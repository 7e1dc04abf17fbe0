#pragma once
// Runs zidave-cli as a child process, as a script would.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct ToolRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

QString toolPath();
// The environment for the tool: no ZIDAVE_COMn of the caller, LC_ALL = locale when given.
QProcessEnvironment toolEnvironment(const QString& locale = {});
ToolRun runTool(const QStringList& arguments, const QString& locale = {},
                const QString& program = toolPath());
