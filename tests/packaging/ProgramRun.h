#pragma once
// Runs an installed or built program as a child process and collects what it prints.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

struct ProgramRun {
    std::optional<int> exitCode; // nullopt: a signal ended it, or it still ran at the time-out
    QString out;
    QString err;
};

ProgramRun
runProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 30000);

// The built programs and files under test.
inline const QString cliProgram = QStringLiteral(ZIDAVE_CLI_PATH);
inline const QString simProgram = QStringLiteral(ZIDAVE_SIM_PATH);
inline const QString webProgram = QStringLiteral(ZIDAVE_WEB_PATH);
inline const QString windowProgram = QStringLiteral(ZIDAVE_APP_PATH);
