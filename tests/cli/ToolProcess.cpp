/*
 * Starts a program as a child, waits for it up to a time limit and gathers its exit code, both
 * outputs, elapsed time and peak memory in a ToolRun. The overload that takes a locale builds the
 * environment with toolEnvironment and hands over to the one that does the work.
 * environmentReachableFrom starts from the same environment and points the sanitizers at copies of
 * their suppression files.
 */
#include "ToolProcess.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

constexpr int runTimeoutMs = 60000;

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

ToolRun runTool(const QStringList& arguments, const QProcessEnvironment& environment,
                const QString& program, const QString& standardInput) {
    QElapsedTimer clock;
    clock.start();
    testsupport::ChildProcess child(program, arguments, environment, standardInput);
    const std::optional<int> exitCode = child.wait(runTimeoutMs);
    ToolRun run;
    // Without an exit code the run reports -1 and crashed, so a time-out cannot pass for a normal
    // end.
    run.exitCode = exitCode.value_or(-1);
    run.crashed = !exitCode;
    run.out = child.output();
    run.err = child.errorOutput();
    run.elapsedMs = clock.elapsed();
    run.peakResidentKb = child.peakResidentKb();
    return run;
}

ToolRun runTool(const QStringList& arguments, const QString& locale, const QString& program) {
    return runTool(arguments, toolEnvironment(locale), program);
}

QProcessEnvironment environmentReachableFrom(const QString& folder) {
    QProcessEnvironment environment = toolEnvironment();
    const QString key = QStringLiteral("suppressions=");
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("TSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")}) {
        QStringList options = environment.value(name).split(u':', Qt::SkipEmptyParts);
        for (QString& option : options) {
            if (!option.startsWith(key))
                continue;
            // Named after its variable, as in ASAN_OPTIONS.supp, so the four cannot collide.
            // QFile::copy does not overwrite: a second call with the same folder keeps using the
            // first copy.
            const QString copy = QDir(folder).filePath(name + QStringLiteral(".supp"));
            if (QFile::copy(option.mid(key.size()), copy))
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadOther);
            option = key + copy;
        }
        if (!options.isEmpty())
            environment.insert(name, options.join(u':'));
    }
    return environment;
}
