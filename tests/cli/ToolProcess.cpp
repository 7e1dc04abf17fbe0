#include "ToolProcess.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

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

QProcessEnvironment environmentReachableFrom(const QString& folder, const QString& locale) {
    QProcessEnvironment environment = toolEnvironment(locale);
    const QString key = QStringLiteral("suppressions=");
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("TSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")}) {
        QStringList options = environment.value(name).split(u':', Qt::SkipEmptyParts);
        for (QString& option : options) {
            if (!option.startsWith(key))
                continue;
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

std::optional<NobodysTool> toolForNobody(const QString& folder, std::string& why,
                                         const QString& locale) {
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (::geteuid() != 0 || runuser.isEmpty()) {
        why = "needs root and runuser to run the tool as nobody";
        return std::nullopt;
    }
    const QFile::Permissions everyone =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    NobodysTool tool{QDir(folder).filePath(QStringLiteral("zidave-cli")),
                     environmentReachableFrom(folder, locale)};
    if (!QFile::setPermissions(folder, everyone | QFile::WriteOther) ||
        !QFile::copy(toolPath(), tool.program) || !QFile::setPermissions(tool.program, everyone)) {
        why = "cannot copy the tool to " + folder.toStdString();
        return std::nullopt;
    }
    const ToolRun reach =
        runTool({QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                 QStringLiteral("test"), QStringLiteral("-x"), tool.program},
                tool.environment, runuser);
    if (reach.exitCode != 0) {
        why = "nobody cannot reach the folder " + folder.toStdString();
        return std::nullopt;
    }
    return tool;
}

ToolRun runAsNobody(const NobodysTool& tool, const QStringList& arguments) {
    return runTool(QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                               tool.program} +
                       arguments,
                   tool.environment, QStandardPaths::findExecutable(QStringLiteral("runuser")));
}
