#include "ConfigFile.h"

#include "DriverBinding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace config {

LoadOutcome load(const QString& path, TComDriver& driver, QString& reason) {
    if (!QFileInfo::exists(path))
        return LoadOutcome::NoFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return LoadOutcome::Unreadable;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return LoadOutcome::Unreadable;
    }
    apply(content, driver);
    return LoadOutcome::Loaded;
}

bool save(const QString& path, const TComDriver& driver, QString& reason) {
    // The fallback folder may not exist yet; a failure here shows when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A Config.ini that stays beside the executable in a folder we may not create files in.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(image(driver)) < 0 || !file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace config
