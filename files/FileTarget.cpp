/*
 * Follows a path's symbolic links and then asks the system what stands at the end, so that a
 * caller can choose how to write there. The links are walked first, because the path handed back
 * must name the final node and not the link.
 */
#include "FileTarget.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace files {

namespace {

// As the kernel: a longer chain is a loop.
constexpr int MaxLinkDepth = 40;

QString endOfLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < MaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    // A link to nothing ends at its absent target, while a chain still unfinished after 40 steps
    // gives back the path as it came.
    return info.isSymLink() ? path : info.filePath();
}

TargetKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return TargetKind::Regular;
    if (S_ISCHR(mode))
        return TargetKind::CharacterDevice;
    if (S_ISFIFO(mode))
        return TargetKind::Fifo;
    if (S_ISDIR(mode))
        return TargetKind::Folder;
    if (S_ISSOCK(mode))
        return TargetKind::Socket;
    // Block device is the remainder once the other five types are ruled out.
    return TargetKind::BlockDevice;
}

} // namespace

Target targetOf(const QString& path) {
    Target target;
    target.path = endOfLinks(path);
    struct stat info {};
    if (::stat(QFile::encodeName(target.path).constData(), &info) == 0) {
        target.kind = kindOf(info.st_mode);
        return target;
    }
    // An absent file is an ordinary answer: the kind stays Missing with error 0. Any other failure
    // also leaves Missing, so error must be checked before kind.
    if (errno != ENOENT)
        target.error = errno;
    return target;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace files
