#pragma once
// Where an export's chunks go as they are made: standard output ("-"), or a file written by
// the program's one file writer, so that a failed export leaves an existing file as it was and
// a device or a FIFO keeps its node.

#include "files/FileOutput.h"

#include "ChunkedOutput.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

namespace cli {

class ExportDestination {
public:
    // False with the system's reason in error.
    bool open(const QString& path, QString& error);
    bool write(QByteArrayView bytes);
    // Puts the file in place, or flushes standard output; false with the reason in error.
    // A destination that was not written to in full is never put in place.
    bool commit(bool complete, QString& error);

private:
    QString Path;
    std::unique_ptr<files::FileWriter> File;
    bool WriteFailed = false;
    QString Reason;
};

// Streams what writer makes to path ("-": standard output), chunk by chunk; the tool's exit
// status, with the reason printed on failure.
int streamTo(const QString& path, const std::function<bool(ChunkedOutput&)>& writer);

} // namespace cli
