/*
 * Sends results to a file or to standard output, and messages to standard error. checkOutput asks
 * beforehand what writeOutput needs later, and both word a failure through cannotWrite.
 * holdClosedStandardStreams and keepQtWarningsOffStandardError change the whole process, so they
 * belong before anything opens descriptors or logs through Qt.
 */
#include "Output.h"
#include "Text.h"

#include "Text.h"

#include "files/FileOutput.h"
#include "files/FileTarget.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

bool isStandardOutput(const QString& path) {
    return path == u"-";
}

QString cannotWrite(const QString& path, const QString& reason) {
    const QString name = isStandardOutput(path) ? Text::tr("to standard output") : path;
    return Text::tr("cannot write %1: %2").arg(name, reason);
}

} // namespace

bool writeOutput(const QString& path, const QByteArray& bytes, QString& error) {
    QString reason;
    bool written = false;
    // Text still in the stdio buffer is flushed before writeAll, which goes straight to the
    // descriptor and would otherwise overtake it.
    if (!isStandardOutput(path))
        written = files::writeFile(path, bytes, reason);
    else if (std::fflush(stdout) != 0)
        reason = files::systemReason(errno);
    else
        written = files::writeAll(STDOUT_FILENO, bytes, reason);
    if (!written)
        error = cannotWrite(path, reason);
    return written;
}

bool checkOutput(const QString& path, QString& error) {
    QString reason;
    if (isStandardOutput(path)) {
        // A closed descriptor gives -1, and the /dev/null put in by holdClosedStandardStreams is
        // read-only, so both are refused.
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY)
            return true;
        reason = Text::tr("it is closed or open for reading only");
    } else if (files::checkWritable(path, reason)) {
        return true;
    }
    error = cannotWrite(path, reason);
    return false;
}

void holdClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Only EBADF means closed; after another error the stream is left as it is.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, as the lower ones are open by now.
        const int held = ::open("/dev/null", O_RDONLY);
        // Should open return another number, the descriptor is moved to fd and the spare one
        // closed.
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

void keepQtWarningsOffStandardError() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Qt's warnings ("Unable to free statement", "database not open") tell the operator
        // nothing to act on; the tool says what failed in its own words.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            printMessage(Text::tr("internal error: %1").arg(message));
    });
}

void printMessage(const QString& message) {
    std::fprintf(stderr, "zidave-cli: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace cli
