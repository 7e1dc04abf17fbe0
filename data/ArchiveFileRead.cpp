#include "ArchiveFileRead.h"

#include "files/FileInput.h"

namespace archivefile {

std::optional<Content> readFile(const QString& fileName) {
    // Never waits on a FIFO, and a file larger than any archive is refused unread.
    const files::ReadResult file = files::readFile(fileName, qint64(MaxFileSize));
    if (file.status != files::ReadStatus::Read)
        return std::nullopt;
    const QByteArray& bytes = file.bytes;
    return parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

} // namespace archivefile
