/*
 * Keeps two collectors off the same line with an exclusive flock on a file whose name is derived
 * from the line's name. The constructor only works out the path; take makes the folder, opens the
 * file and locks it, and the destructor releases it by closing the descriptor. The file itself
 * stays behind.
 */
#include "LineLock.h"

#include "Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr auto retryInterval = std::chrono::milliseconds(50);

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString LineLock::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/ro-zidave");
}

LineLock::LineLock(const QString& folder, const QString& line) {
    // The line's name may hold any character; its hash is a safe file name.
    const QByteArray hash =
        QCryptographicHash::hash(line.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    Path = folder + QStringLiteral("/line-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

LineLock::~LineLock() {
    if (Fd >= 0)
        ::close(Fd); // lets the lock go
}

// Call it once per object, since Fd holds a single descriptor.
bool LineLock::take(bool wait, const std::atomic<bool>& stop, QString& error) {
    const QString folder = QFileInfo(Path).path();
    if (!QDir().mkpath(folder)) {
        error = Text::tr("cannot make the folder of the line locks %1").arg(folder);
        return false;
    }
    // O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock;
    // O_NOFOLLOW refuses a symbolic link in place of the file.
    Fd = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                0600);
    if (Fd < 0) {
        error = Text::tr("cannot open the line lock %1: %2").arg(Path, systemReason(errno));
        return false;
    }
    for (;;) {
        // Asks without blocking, so that the loop can look at stop between two tries, about every
        // 50 ms.
        if (::flock(Fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = Text::tr("cannot lock %1: %2").arg(Path, systemReason(errno));
            return false;
        }
        if (!wait) {
            error = Text::tr("another collect is reading this line");
            return false;
        }
        if (stop) {
            error = Text::tr("aborted while waiting for another collect on this line");
            return false;
        }
        std::this_thread::sleep_for(retryInterval);
    }
}

} // namespace cli
