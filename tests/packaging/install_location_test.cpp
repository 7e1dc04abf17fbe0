// Config.ini of the installed programs: their folder never takes it, even for root, who could
// write there.
#include "config/ConfigLocation.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(InstalledPrograms, KeepConfigIniInTheUsersConfigFolder) {
    const QString installFolder = QStringLiteral(ZIDAVE_INSTALL_BINDIR);
    if (!QFileInfo(installFolder).isDir())
        GTEST_SKIP() << installFolder.toStdString() << " does not exist on this machine";
    if (::access(QFile::encodeName(installFolder).constData(), W_OK) != 0)
        GTEST_SKIP() << installFolder.toStdString()
                     << " is not writable for this user, so the case does not arise (run as root)";
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    EXPECT_EQ(config::configFilePath(installFolder), xdg.filePath("ro-zidave/Config.ini"));
    // The same folder by another spelling.
    EXPECT_EQ(config::configFilePath(installFolder + QStringLiteral("/./")),
              xdg.filePath("ro-zidave/Config.ini"));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
