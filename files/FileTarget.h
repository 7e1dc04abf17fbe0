#pragma once
// What a path names once its symbolic links are followed: the node that a write reaches.

#include <QString>

namespace files {

enum class TargetKind { Missing, Regular, CharacterDevice, Fifo, Folder, Socket, BlockDevice };

struct Target {
    TargetKind kind = TargetKind::Missing;
    QString path;  // the end of the link chain, or the path itself
    int error = 0; // errno when the path could not be looked at (not for Missing)
};

Target targetOf(const QString& path);

// The system's text for an errno value.
QString systemReason(int error);

} // namespace files
