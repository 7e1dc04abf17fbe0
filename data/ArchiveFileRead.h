#pragma once
// Reading an archive file with the parser alone: no store, no driver, no threads. The read
// never waits and is bounded by the largest file an archive's counts allow.

#include "ArchiveFile.h"

#include "files/FileInput.h"

#include <QString>
#include <optional>

namespace archivefile {

// What a read came to: the content, or why there is none.
struct FileRead {
    files::ReadStatus status = files::ReadStatus::Failed; // of the read itself
    QString reason;                                       // the read's reason when not Read
    std::optional<Content> content;
    std::optional<Shortfall> shortfall; // read, but where it ends too soon
};

FileRead readFile(const QString& fileName);
// An open descriptor, standard input for instance, by the same rules.
FileRead readDescriptor(int fd);

} // namespace archivefile
