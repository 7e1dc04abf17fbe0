// The programs as a script or a package check meets them: --version, and the window
// started to its first frame.
#include "ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Programs, EachPrintsItsNameAndTheOneVersion) {
    for (const auto& [program, name] :
         {std::pair{cliProgram, "zidave-cli"}, std::pair{simProgram, "zidave-sim"},
          std::pair{windowProgram, "ro-zidave"}, std::pair{webProgram, "zidave-web"}}) {
        SCOPED_TRACE(name);
        // No display: --version must not need one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const ProgramRun run = runProgram(program, {QStringLiteral("--version")}, environment);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QStringLiteral("%1 %2\n").arg(name, ZIDAVE_VERSION));
        EXPECT_EQ(run.err, QString());
    }
}

TEST(Programs, TheWindowEndsByItselfAfterItsFirstFrameAndKeepsItsSettings) {
    // A copy in a folder of its own, so its Config.ini lands there and not in the build.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("ro-zidave"));
    ASSERT_TRUE(QFile::copy(windowProgram, copy));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("xdg")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());

    const ProgramRun run =
        runProgram(copy, {QStringLiteral("--quit-after-first-frame")}, environment, 60000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // It went through its normal end, which writes the settings.
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Config.ini"))).size(), 220);
}

} // namespace
