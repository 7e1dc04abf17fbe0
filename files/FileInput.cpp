#include "FileInput.h"

#include "FileTarget.h"
#include "Text.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr qint64 ChunkSize = qint64{64} * 1024;

ReadResult failure(ReadStatus status, QString reason) {
    ReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

ReadResult tooLarge(QString reason) {
    return failure(ReadStatus::TooLarge, std::move(reason));
}

} // namespace

ReadResult readFile(const QString& path, qint64 maxBytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failure(ReadStatus::Missing, systemReason(error));
        if (error == EACCES || error == EPERM)
            return failure(ReadStatus::NoPermission, systemReason(error));
        return failure(ReadStatus::Failed, systemReason(error));
    }
    // Opened; a FIFO's writer may now pause without the read taking that for the end. With no
    // writer at all the first read gives the end at once.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ReadResult result = readDescriptor(fd, maxBytes);
    ::close(fd);
    return result;
}

ReadResult readDescriptor(int fd, qint64 maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failure(ReadStatus::Failed, systemReason(errno));
    if (S_ISDIR(info.st_mode))
        return failure(ReadStatus::Failed, Text::tr("it is a folder"));
    const bool regular = S_ISREG(info.st_mode);
    if (regular && info.st_size > maxBytes)
        return tooLarge(Text::tr("it is %1 bytes, more than the %2 bytes it can be")
                            .arg(info.st_size)
                            .arg(maxBytes));

    // One more byte than the bound tells an input that is too long. Pages of the buffer that
    // are never written cost no memory, so a pipe's buffer is the whole bound at once; a
    // regular file's is its size, grown should the file grow while it is read.
    const qint64 limit = maxBytes + 1;
    ReadResult result;
    result.bytes.resize(regular ? qint64(info.st_size) + 1 : limit);
    qint64 total = 0;
    while (total < limit) {
        if (total == result.bytes.size())
            result.bytes.resize(std::min(limit, 2 * total));
        const ssize_t n = ::read(fd, result.bytes.data() + total,
                                 std::size_t(std::min(ChunkSize, result.bytes.size() - total)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(ReadStatus::Failed, systemReason(errno));
        if (n == 0)
            break;
        total += n;
    }
    if (total > maxBytes)
        return tooLarge(Text::tr("it goes on past the %1 bytes it can be").arg(maxBytes));
    result.bytes.truncate(total);
    result.status = ReadStatus::Read;
    return result;
}

} // namespace files
