// Saving and loading the store's archive and settings.
#include "ArchiveFile.h"
#include "QV.h"

#include "files/FileInput.h"
#include "files/FileOutput.h"

namespace {

template <typename Record> void append(std::vector<Record>& to, std::vector<Record>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

bool TQV::SaveToFile(const QString& fileName) const {
    QString reason;
    return SaveToFile(fileName, reason);
}

bool TQV::SaveToFile(const QString& fileName, QString& reason) const {
    if (ReadRunning) {
        reason = QStringLiteral("a read is running");
        return false;
    }
    const auto bytes = archivefile::image(Archive, Settings);
    if (!bytes) {
        reason =
            QStringLiteral("a list holds more than %1 records").arg(archivefile::MaxRecordsPerList);
        return false;
    }
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                                    qsizetype(bytes->size()));
    return files::writeFile(fileName, data, reason);
}

bool TQV::LoadFromFile(const QString& fileName) {
    if (ReadRunning)
        return false;
    const files::ReadResult file = files::readFile(fileName, qint64(archivefile::MaxFileSize));
    if (file.status != files::ReadStatus::Read)
        return false;
    const QByteArray& bytes = file.bytes;
    auto content = archivefile::parse(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!content)
        return false;
    Settings = content->settings;
    for (int i = 0; i < EventListCount; ++i)
        append(Archive.Events[i], content->archive.Events[i]);
    for (int i = 0; i < DailyListCount; ++i)
        append(Archive.Daily[i], content->archive.Daily[i]);
    return true;
}
