#include "ToolProcess.h"

#include <QElapsedTimer>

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

ToolRun runTool(const QStringList& arguments, const QString& locale, const QString& program) {
    QProcess process;
    process.setProcessEnvironment(toolEnvironment(locale));
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.crashed = true;
    }
    run.elapsedMs = clock.elapsed();
    run.crashed = run.crashed || process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
