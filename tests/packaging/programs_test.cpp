// The programs as a script or a package check meets them: --version, and the window
// started to its first frame.
#include "ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// No display: what must work without one.
QProcessEnvironment environmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// For a copy of the window in a folder of its own, so its Config.ini and settings land there
// and not in the build.
QProcessEnvironment environmentOfWindowIn(const QTemporaryDir& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("xdg")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    return environment;
}

TEST(Programs, EachPrintsItsNameAndTheOneVersion) {
    for (const auto& [program, name] :
         {std::pair{cliProgram, "zidave-cli"}, std::pair{simProgram, "zidave-sim"},
          std::pair{windowProgram, "ro-zidave"}, std::pair{webProgram, "zidave-web"}}) {
        SCOPED_TRACE(name);
        // No display: --version must not need one.
        const QProcessEnvironment environment = environmentWithoutDisplay();
        const ProgramRun run = runProgram(program, {QStringLiteral("--version")}, environment);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QStringLiteral("%1 %2\n").arg(name, ZIDAVE_VERSION));
        EXPECT_EQ(run.err, QString());
    }
}

TEST(Programs, TheWindowEndsByItselfAfterItsFirstFrameAndKeepsItsSettings) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("ro-zidave"));
    ASSERT_TRUE(QFile::copy(windowProgram, copy));
    const QProcessEnvironment environment = environmentOfWindowIn(folder);

    const ProgramRun run =
        runProgram(copy, {QStringLiteral("--quit-after-first-frame")}, environment, 60000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // It went through its normal end, which writes the settings.
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Config.ini"))).size(), 220);
}

struct WindowUsage {
    const char* name;
    QStringList arguments;
    const char* message;
};

class WindowBadUsage : public testing::TestWithParam<WindowUsage> {};

// Said on standard error before any window, so without a display too.
TEST_P(WindowBadUsage, Exits64WithTheReason) {
    const QProcessEnvironment environment = environmentWithoutDisplay();
    const ProgramRun run = runProgram(windowProgram, GetParam().arguments, environment);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("ro-zidave --help"))) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowBadUsage,
    testing::Values(
        WindowUsage{
            "unknown_option", {QStringLiteral("--bogus")}, "ro-zidave: unknown option --bogus"},
        WindowUsage{"unknown_single_dash", {QStringLiteral("-x")}, "ro-zidave: unknown option -x"},
        WindowUsage{"two_files",
                    {QStringLiteral("a.qv"), QStringLiteral("b.qv")},
                    "ro-zidave: unexpected argument b.qv"},
        WindowUsage{"after_a_qt_option",
                    {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("a.qv"),
                     QStringLiteral("--bogus=1")},
                    "ro-zidave: unknown option --bogus=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own options and a file to open go through to a window that starts.
TEST(Programs, TheWindowTakesQtsOptionsAndAFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("ro-zidave"));
    ASSERT_TRUE(QFile::copy(windowProgram, copy));
    const QProcessEnvironment environment = environmentOfWindowIn(folder);
    const ProgramRun run = runProgram(
        copy,
        {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--platform=offscreen"),
         QStringLiteral("--quit-after-first-frame"), folder.filePath(QStringLiteral("none.qv"))},
        environment, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

} // namespace
