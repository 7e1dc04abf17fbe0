/*
 * Prepares and inspects the history's SQLite file through the file system, around SQLite's own
 * work on it. Opening for writing calls createPrivately first, and both modes call fileProblem
 * before the database is opened. A reader then takes its database name from readOnlyName, while a
 * writer finishes with matchCompanionModes. The first two return a text that is empty on success.
 */
#include "HistoryFile.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {

namespace {

constexpr mode_t privateFolder = 0700;
constexpr mode_t privateFile = 0600;
constexpr qint64 headerSize = 100;
// The length is given so that the final zero byte counts among the 16 bytes compared.
const QByteArray magic("SQLite format 3\0", 16);

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Each missing folder from the outermost in, each 0700.
QString createFolders(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return {};
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path)
        if (QString problem = createFolders(parent); !problem.isEmpty())
            return problem;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), privateFolder) != 0) {
        if (errno == EEXIST && QFileInfo(path).isDir())
            return {}; // another program made it meanwhile
        return QStringLiteral("cannot create the folder %1: %2").arg(path, systemReason(errno));
    }
    // The umask may have taken bits away, never added any; this puts back what it took.
    ::chmod(name.constData(), privateFolder);
    return {};
}

} // namespace

QString createPrivately(const QString& file) {
    if (QString problem = createFolders(QFileInfo(file).absolutePath()); !problem.isEmpty())
        return problem;
    // O_EXCL makes the test for an existing file and its creation one step: EEXIST counts as
    // success, and the fchmod below reaches only a file made here.
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, privateFile);
    if (fd < 0)
        return errno == EEXIST
                   ? QString()
                   : QStringLiteral("cannot create %1: %2").arg(file, systemReason(errno));
    ::fchmod(fd, privateFile);
    ::close(fd);
    return {};
}

QString fileProblem(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {}; // SQLite says why it cannot open it
    const qint64 size = in.size();
    if (size == 0)
        return {};
    const QByteArray header = in.read(headerSize);
    if (header.size() < headerSize || !header.startsWith(magic))
        return Text::tr("not a history database: not an SQLite file");
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 rawPageSize = qFromBigEndian<quint16>(bytes + 16);
    // The field has 16 bits, so 65536 is stored as 1.
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, but 1000 & 999 is 992.
    // The lower limit also keeps a zero out of the division below.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return Text::tr("the history is damaged: its header gives a page size of %1 bytes")
            .arg(pageSize);
    // The page count in the header holds only when the change counter beside it agrees.
    const qint64 pages = qFromBigEndian<quint32>(bytes + 28);
    const bool countValid =
        qFromBigEndian<quint32>(bytes + 24) == qFromBigEndian<quint32>(bytes + 92) && pages > 0;
    // With 4096-byte pages and a valid count of 3, a file of 8192 bytes is refused as short of
    // 12288, while a longer one in whole pages passes.
    if (size % pageSize != 0 || (countValid && size < pages * pageSize))
        return Text::tr("the history is damaged: the file is %1 bytes, but its header "
                        "gives %2 pages of %3 bytes (cut short?)")
            .arg(QString::number(size), QString::number(pages), QString::number(pageSize));
    return {};
}

void matchCompanionModes(const QString& file) {
    struct stat database {};
    if (::stat(QFile::encodeName(file).constData(), &database) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray companion = QFile::encodeName(file) + suffix;
        struct stat own {};
        // The mask 07777 takes in the set-id and sticky bits, so a companion that has one is
        // brought back to plain permissions.
        if (::stat(companion.constData(), &own) == 0 &&
            (own.st_mode & 07777) != (database.st_mode & 0777))
            ::chmod(companion.constData(), database.st_mode & 0777);
    }
}

ReadOnlyName readOnlyName(const QString& file) {
    if (QFileInfo::exists(file + QStringLiteral("-wal")))
        return {file, false};
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // Only a URI can carry this option, hence the true below; QUrl encodes a '?' or '#' in the
    // path, which would otherwise end the file name.
    url.setQuery(QStringLiteral("immutable=1"));
    return {url.toString(QUrl::FullyEncoded), true};
}

} // namespace history
