#include "FileOutput.h"

#include "FileTarget.h"
#include "Text.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

sigset_t onlySigpipe() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool sigpipePending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

// A reader that goes away mid-write must give EPIPE here, not end the program with SIGPIPE.
class SigpipeBlocked {
public:
    SigpipeBlocked() : AlreadyPending(sigpipePending()) {
        const sigset_t set = onlySigpipe();
        pthread_sigmask(SIG_BLOCK, &set, &Previous);
    }
    ~SigpipeBlocked() {
        // Take the SIGPIPE that our own write raised, so that unblocking does not deliver it.
        const sigset_t set = onlySigpipe();
        if (!AlreadyPending && sigpipePending()) {
            const timespec now{0, 0};
            sigtimedwait(&set, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    bool AlreadyPending;
    sigset_t Previous;
};

bool writeLoop(int fd, QByteArrayView bytes, QString& reason) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = systemReason(n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A device or a FIFO keeps its node. The open does not wait for a FIFO's reader: with none,
// it fails at once.
int openInPlace(const Target& target, QString& reason) {
    const int fd =
        ::open(native(target.path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENXIO && target.kind == TargetKind::Fifo
                     ? Text::tr("it is a FIFO that no process reads")
                     : systemReason(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        reason = Text::tr("it changed while being opened");
        return -1;
    }
    // The reader is there; from now on a full pipe is waited out, not an error.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A new file beside path, made with the mode a plain create gives (0666 less the umask).
int createTemporary(const QString& path, QByteArray& name) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = native(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// How a path of each kind is written: the one table that a write and the check before a read
// share, so the check can never pass where the write then fails for the kind.
enum class WriteWay { Replace, InPlace, Refused };

WriteWay wayOf(TargetKind kind) {
    switch (kind) {
    case TargetKind::Missing:
    case TargetKind::Regular:
        return WriteWay::Replace;
    case TargetKind::CharacterDevice:
    case TargetKind::Fifo:
        return WriteWay::InPlace;
    case TargetKind::Folder:
    case TargetKind::Socket:
    case TargetKind::BlockDevice:
        break;
    }
    return WriteWay::Refused;
}

QString refusal(TargetKind kind) {
    switch (kind) {
    case TargetKind::Folder:
        return Text::tr("it is a folder");
    case TargetKind::Socket:
        return Text::tr("it is a socket; write to a file, a device or a FIFO");
    case TargetKind::BlockDevice:
        return Text::tr("it is a block device; an archive is never written onto a disk");
    default:
        return {};
    }
}

bool mayAccess(const QString& path, int how, QString& reason) {
    if (::faccessat(AT_FDCWD, native(path).constData(), how, AT_EACCESS) == 0)
        return true;
    reason = systemReason(errno);
    return false;
}

} // namespace

FileWriter::~FileWriter() {
    cancel();
}

bool FileWriter::open(const QString& path, QString& reason, WriteMode mode) {
    cancel();
    const Target target = targetOf(path);
    if (target.error != 0) {
        reason = systemReason(target.error);
        return false;
    }
    switch (wayOf(target.kind)) {
    case WriteWay::Replace:
        return openReplacement(target, reason, mode);
    case WriteWay::InPlace:
        Fd = openInPlace(target, reason);
        InPlace = true;
        return Fd >= 0;
    case WriteWay::Refused:
        break;
    }
    reason = refusal(target.kind);
    return false;
}

// The new content goes to a temporary file beside the target, which takes its place at the
// commit; a file that is replaced keeps its mode.
bool FileWriter::openReplacement(const Target& target, QString& reason, WriteMode mode) {
    Fd = createTemporary(target.path, Temporary);
    if (Fd < 0) {
        const int error = errno;
        Temporary.clear();
        if (mode == WriteMode::AtomicOrInPlace && target.kind == TargetKind::Regular &&
            (error == EACCES || error == EPERM || error == EROFS)) {
            Fd = ::open(native(target.path).constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
            InPlace = true;
            if (Fd >= 0)
                return true;
            reason = systemReason(errno);
            return false;
        }
        reason = systemReason(error);
        return false;
    }
    Destination = native(target.path);
    struct stat existing {};
    if (target.kind == TargetKind::Regular && ::stat(Destination.constData(), &existing) == 0 &&
        ::fchmod(Fd, existing.st_mode & 07777) != 0) {
        reason = systemReason(errno);
        cancel();
        return false;
    }
    return true;
}

bool FileWriter::write(QByteArrayView bytes, QString& reason) {
    if (Fd < 0) {
        reason = systemReason(EBADF);
        return false;
    }
    const SigpipeBlocked sigpipe;
    return writeLoop(Fd, bytes, reason);
}

bool FileWriter::commit(QString& reason) {
    if (Fd < 0) {
        reason = systemReason(EBADF);
        return false;
    }
    // A flush to the disk first, so that the rename never puts a short file in place.
    bool done = InPlace || ::fsync(Fd) == 0;
    if (!done)
        reason = systemReason(errno);
    const int fd = std::exchange(Fd, -1);
    if (::close(fd) != 0 && errno != EINTR && done) {
        reason = systemReason(errno);
        done = false;
    }
    if (done && !InPlace && ::rename(Temporary.constData(), Destination.constData()) != 0) {
        reason = systemReason(errno);
        done = false;
    }
    if (!done && !Temporary.isEmpty())
        ::unlink(Temporary.constData());
    Temporary.clear();
    return done;
}

void FileWriter::cancel() {
    if (Fd >= 0)
        ::close(std::exchange(Fd, -1));
    if (!Temporary.isEmpty())
        ::unlink(Temporary.constData());
    Temporary.clear();
    Destination.clear();
    InPlace = false;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString& reason, WriteMode mode) {
    FileWriter writer;
    return writer.open(path, reason, mode) && writer.write(bytes, reason) && writer.commit(reason);
}

bool checkWritable(const QString& path, QString& reason) {
    const Target target = targetOf(path);
    if (target.error != 0) {
        reason = systemReason(target.error);
        return false;
    }
    switch (wayOf(target.kind)) {
    case WriteWay::Replace: {
        const QString folder = QFileInfo(target.path).absolutePath();
        const Target parent = targetOf(folder);
        if (parent.error != 0) {
            reason = systemReason(parent.error);
            return false;
        }
        if (parent.kind == TargetKind::Missing) {
            reason = Text::tr("the folder %1 does not exist").arg(folder);
            return false;
        }
        if (parent.kind != TargetKind::Folder) {
            reason = Text::tr("%1 is not a folder").arg(folder);
            return false;
        }
        if (!mayAccess(folder, W_OK | X_OK, reason)) {
            reason = Text::tr("no new file may be made in %1 (%2)").arg(folder, reason);
            return false;
        }
        return true;
    }
    case WriteWay::InPlace:
        return mayAccess(target.path, W_OK, reason);
    case WriteWay::Refused:
        break;
    }
    reason = refusal(target.kind);
    return false;
}

bool writeAll(int fd, QByteArrayView bytes, QString& reason) {
    return writeLoop(fd, bytes, reason);
}

} // namespace files
