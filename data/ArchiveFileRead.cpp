/*
 * Reads an archive from a named file or an open descriptor and passes the bytes to the parser
 * through one shared function. When the read itself does not succeed, its status and reason are
 * handed on with neither content nor shortfall.
 */
#include "ArchiveFileRead.h"

namespace archivefile {
namespace {

FileRead parsed(const files::ReadResult& file) {
    FileRead read{file.status, file.reason, std::nullopt, std::nullopt};
    if (file.status != files::ReadStatus::Read)
        return read;
    const std::span bytes(reinterpret_cast<const uint8_t*>(file.bytes.constData()),
                          std::size_t(file.bytes.size()));
    // parse() does not say where the bytes end too soon, so the walk is repeated for that. After a
    // successful read exactly one of content and shortfall is set.
    read.content = parse(bytes);
    if (!read.content)
        read.shortfall = findShortfall(bytes);
    return read;
}

} // namespace

FileRead readFile(const QString& fileName) {
    return parsed(files::readFile(fileName, qint64(MaxFileSize)));
}

FileRead readDescriptor(int fd) {
    return parsed(files::readDescriptor(fd, qint64(MaxFileSize)));
}

} // namespace archivefile
