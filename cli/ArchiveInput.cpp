#include "ArchiveInput.h"

#include "Output.h"

#include "data/ArchiveFile.h"
#include "files/FileInput.h"

#include <unistd.h>

namespace cli {

namespace {

constexpr qint64 maxArchiveSize = qint64(archivefile::MaxFileSize);

QString shortfallText(const archivefile::Shortfall& shortfall) {
    using Piece = archivefile::Shortfall::Piece;
    switch (shortfall.piece) {
    case Piece::Settings:
        return QStringLiteral(
                   "damaged: the settings block takes %1 bytes, the file ends at byte %2")
            .arg(archivefile::SettingsSize)
            .arg(shortfall.fileSize);
    case Piece::Count:
        return QStringLiteral("damaged: the count of list %1 is missing, the file ends at byte %2")
            .arg(shortfall.list)
            .arg(shortfall.fileSize);
    case Piece::Records:
        break;
    }
    return QStringLiteral("damaged: list %1 promises %2 records, the file ends at byte %3")
        .arg(shortfall.list)
        .arg(shortfall.promised)
        .arg(shortfall.fileSize);
}

QString readFailureText(const files::ReadResult& file) {
    switch (file.status) {
    case files::ReadStatus::Missing:
        return QStringLiteral("missing (%1)").arg(file.reason);
    case files::ReadStatus::NoPermission:
        return QStringLiteral("no permission to read it (%1)").arg(file.reason);
    case files::ReadStatus::TooLarge:
        return QStringLiteral("not an archive: %1").arg(file.reason);
    case files::ReadStatus::Read:
    case files::ReadStatus::Failed:
        break;
    }
    return file.reason;
}

} // namespace

std::optional<archivefile::Content> loadArchive(const QString& fileName) {
    const bool standardInput = fileName == u"-";
    const files::ReadResult file = standardInput
                                       ? files::readDescriptor(STDIN_FILENO, maxArchiveSize)
                                       : files::readFile(fileName, maxArchiveSize);
    const QString name = standardInput ? QStringLiteral("from standard input") : fileName;
    if (file.status != files::ReadStatus::Read) {
        printMessage(
            QStringLiteral("cannot read the archive file %1: %2").arg(name, readFailureText(file)));
        return std::nullopt;
    }
    const std::span bytes(reinterpret_cast<const uint8_t*>(file.bytes.constData()),
                          std::size_t(file.bytes.size()));
    auto content = archivefile::parse(bytes);
    if (!content)
        printMessage(QStringLiteral("cannot read the archive file %1: %2")
                         .arg(name, shortfallText(*archivefile::findShortfall(bytes))));
    return content;
}

} // namespace cli
