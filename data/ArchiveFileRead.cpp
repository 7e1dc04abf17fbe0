#include "ArchiveFileRead.h"

#include <QFile>

namespace archivefile {

std::optional<Content> readFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Anything past the largest possible file would be ignored anyway.
    const QByteArray bytes = file.read(qint64(MaxFileSize));
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

} // namespace archivefile
