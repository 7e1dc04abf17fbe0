#pragma once
// Where an export's chunks go as they are made: standard output ("-"), or a file written by
// the program's one file writer, so that a failed export leaves an existing file as it was and
// a device or a FIFO keeps its node.

#include "files/FileOutput.h"

#include <QByteArrayView>
#include <QString>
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

} // namespace cli
