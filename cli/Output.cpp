#include "Output.h"

#include <QSaveFile>
#include <cstdio>

namespace cli {

bool writeOutput(const QString& path, const QByteArray& bytes, QString& error) {
    if (path == u"-") {
        const bool written =
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
                static_cast<std::size_t>(bytes.size()) &&
            std::fflush(stdout) == 0;
        if (!written)
            error = QStringLiteral("cannot write to standard output");
        return written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void printMessage(const QString& message) {
    std::fprintf(stderr, "zidave-cli: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace cli
