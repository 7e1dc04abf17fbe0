/*
 * Carries an export's chunks to standard output or a file and turns the outcome into an exit
 * status. streamTo sets the order: open, the writer's chunks through write, then one commit. File
 * is null for standard output, and write and commit choose their path by that.
 */
#include "ExportDestination.h"

#include "ExitCode.h"
#include "Output.h"
#include "Text.h"

#include <cstdio>

namespace cli {

namespace {

QString standardOutputError() {
    return Text::tr("cannot write to standard output");
}

} // namespace

bool ExportDestination::open(const QString& path, QString& error) {
    Path = path;
    if (path == u"-")
        return true;
    File = std::make_unique<files::FileWriter>();
    if (!File->open(path, Reason)) {
        error = Text::tr("cannot write %1: %2").arg(path, Reason);
        return false;
    }
    return true;
}

bool ExportDestination::write(QByteArrayView bytes) {
    if (File)
        WriteFailed = !File->write(bytes, Reason);
    else
        WriteFailed = std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()),
                                  stdout) != static_cast<std::size_t>(bytes.size());
    return !WriteFailed;
}

bool ExportDestination::commit(bool complete, QString& error) {
    if (!File) {
        // fwrite may leave bytes in the buffer, so a full disk or closed pipe may show only at the
        // flush.
        const bool written = complete && !WriteFailed && std::fflush(stdout) == 0;
        if (!written)
            error = standardOutputError();
        return written;
    }
    // The order of the tests matters: File->commit runs only when the writer finished and the last
    // write succeeded, otherwise the file is cancelled.
    if (!complete || WriteFailed || !File->commit(Reason)) {
        error = Text::tr("cannot write %1: %2").arg(Path, Reason);
        File->cancel();
        return false;
    }
    return true;
}

int streamTo(const QString& path, const std::function<bool(ChunkedOutput&)>& writer) {
    QString error;
    ExportDestination destination;
    if (!destination.open(path, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    ChunkedOutput out([&destination](QByteArrayView chunk) { return destination.write(chunk); });
    const bool complete = writer(out);
    if (!destination.commit(complete, error)) {
        printMessage(error);
        return ExitCannotCreate;
    }
    return ExitSuccess;
}

} // namespace cli
