/*
 * Reads an archive from a named file or from standard input and hands back its parsed content, or
 * prints one message that says why there is none. Two kinds of failure are worded apart: the bytes
 * could not be read, or they were read but end before the archive is complete.
 */
#include "ArchiveInput.h"

#include "Output.h"
#include "Text.h"

#include "data/ArchiveFileRead.h"

#include <unistd.h>

namespace cli {

namespace {

QString shortfallText(const archivefile::Shortfall& shortfall) {
    using Piece = archivefile::Shortfall::Piece;
    switch (shortfall.piece) {
    case Piece::Settings:
        return Text::tr("damaged: the settings block takes %1 bytes, the file ends at byte %2")
            .arg(archivefile::SettingsSize)
            .arg(shortfall.fileSize);
    case Piece::Count:
        return Text::tr("damaged: the count of list %1 is missing, the file ends at byte %2")
            .arg(shortfall.list)
            .arg(shortfall.fileSize);
    case Piece::Records:
        break;
    }
    return Text::tr("damaged: list %1 promises %2 records, the file ends at byte %3")
        .arg(shortfall.list)
        .arg(shortfall.promised)
        .arg(shortfall.fileSize);
}

QString readFailureText(const archivefile::FileRead& file) {
    switch (file.status) {
    case files::ReadStatus::Missing:
        return Text::tr("missing (%1)").arg(file.reason);
    case files::ReadStatus::NoPermission:
        return Text::tr("no permission to read it (%1)").arg(file.reason);
    case files::ReadStatus::TooLarge:
        return Text::tr("not an archive: %1").arg(file.reason);
    // Read does not get here, because the caller asks only about reads that did not succeed;
    // Failed is told by its bare reason.
    case files::ReadStatus::Read:
    case files::ReadStatus::Failed:
        break;
    }
    return file.reason;
}

} // namespace

std::optional<archivefile::Content> loadArchive(const QString& fileName) {
    const bool standardInput = fileName == u"-";
    archivefile::FileRead read =
        standardInput ? archivefile::readDescriptor(STDIN_FILENO) : archivefile::readFile(fileName);
    const QString name = standardInput ? Text::tr("from standard input") : fileName;
    // The status covers reading the bytes alone, so a successful read can still lack content. In
    // that case the shortfall is dereferenced and must have been set.
    if (read.status != files::ReadStatus::Read)
        printMessage(
            Text::tr("cannot read the archive file %1: %2").arg(name, readFailureText(read)));
    else if (!read.content)
        printMessage(Text::tr("cannot read the archive file %1: %2")
                         .arg(name, shortfallText(*read.shortfall)));
    // The explicit move matters: content is a member of a local, and a return moves by itself only
    // from a whole local, so without it the archive would be copied.
    return std::move(read.content);
}

} // namespace cli
