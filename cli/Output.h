#pragma once
// Where the tool's results go: standard output, or a file written by the program's one file
// writer (a regular file replaced only once complete, a device or a FIFO written in place).

#include <QByteArray>
#include <QString>

namespace cli {

// "-" is standard output. False with "cannot write PATH: the system's reason" in error.
bool writeOutput(const QString& path, const QByteArray& bytes, QString& error);

// Whether writeOutput could write path, asked before a long read; false with the reason in
// error, worded as writeOutput's.
bool checkOutput(const QString& path, QString& error);

// Call first in main. A standard stream that the caller closed gets /dev/null opened for
// reading in its place, so no descriptor that the program opens later takes its number: a
// write to it then fails (and checkOutput says so) instead of landing in that descriptor.
void holdClosedStandardStreams();

// Call first in main: Qt's own debug and warning output is dropped, its critical messages are
// printed as the tool's.
void keepQtWarningsOffStandardError();

// "zidave-cli: " and the message on standard error.
void printMessage(const QString& message);

} // namespace cli
