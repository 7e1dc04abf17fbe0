#pragma once
// Where the tool's results go: standard output, or a file replaced only once it is complete.

#include <QByteArray>
#include <QString>

namespace cli {

// "-" is standard output. A file is written through QSaveFile, so a write that fails leaves
// an existing file as it was; false with the system's reason in error.
bool writeOutput(const QString& path, const QByteArray& bytes, QString& error);

// "zidave-cli: " and the message on standard error.
void printMessage(const QString& message);

} // namespace cli
