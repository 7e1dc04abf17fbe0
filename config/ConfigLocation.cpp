#include "ConfigLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace config {
namespace {

const QString FileName = QStringLiteral("Config.ini");
const QString FallbackFolder = QStringLiteral("ro-zidave");

bool isWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
#ifdef Q_OS_UNIX
    // The effective user is the one that will create the file.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
#else
    return info.isWritable();
#endif
}

// The folder the programs are installed into (/usr/bin) takes no Config.ini, even where root
// could write it: it belongs to the package manager.
bool isInstallFolder(const QString& folder) {
    const QString installFolder =
        QFileInfo(QStringLiteral(ZIDAVE_INSTALL_BINDIR)).canonicalFilePath();
    return !installFolder.isEmpty() && QFileInfo(folder).canonicalFilePath() == installFolder;
}

} // namespace

QString configFilePath(const QString& executableDir) {
    QString besideExecutable = QDir(executableDir).filePath(FileName);
    if (!isInstallFolder(executableDir) &&
        (QFileInfo::exists(besideExecutable) || isWritableFolder(executableDir)))
        return besideExecutable;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(FallbackFolder + QLatin1Char('/') + FileName);
}

} // namespace config
