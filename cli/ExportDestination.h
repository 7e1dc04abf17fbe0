#pragma once
// Where an export's chunks go as they are made: standard output ("-"), or a file written
// through QSaveFile, so that a failed export leaves an existing file as it was.

#include <QByteArrayView>
#include <QSaveFile>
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
    std::unique_ptr<QSaveFile> File;
    bool WriteFailed = false;
};

} // namespace cli
