#include "ConfigFile.h"

#include "DriverBinding.h"

#include "files/FileInput.h"
#include "files/FileOutput.h"

#include <QDir>
#include <QFileInfo>

namespace config {

LoadOutcome load(const QString& path, TComDriver& driver, QString& reason) {
    const files::ReadResult file = files::readFile(path, MaxFileSize);
    switch (file.status) {
    case files::ReadStatus::Read:
        apply(file.bytes, driver);
        return LoadOutcome::Loaded;
    case files::ReadStatus::Missing:
        return LoadOutcome::NoFile;
    case files::ReadStatus::NoPermission:
    case files::ReadStatus::TooLarge:
    case files::ReadStatus::Failed:
        break;
    }
    reason = file.reason;
    return LoadOutcome::Unreadable;
}

bool save(const QString& path, const TComDriver& driver, QString& reason) {
    const QByteArray bytes = image(driver);
    // Most exits change nothing: the file that holds these bytes already costs no write and no
    // flush to the disk.
    const files::ReadResult current = files::readFile(path, MaxFileSize);
    if (current.status == files::ReadStatus::Read && current.bytes == bytes)
        return true;
    // The fallback folder may not exist yet; a failure here shows when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A Config.ini that stays beside the executable in a folder we may not create files in.
    return files::writeFile(path, bytes, reason, files::WriteMode::AtomicOrInPlace);
}

} // namespace config
