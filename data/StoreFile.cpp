// Saving and loading the store's archive and settings.
#include "ArchiveFileRead.h"
#include "QV.h"
#include "Text.h"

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
    // ReadRunning stays set between the blocks of a whole-device read, so a save cannot fall
    // between two of them.
    if (ReadRunning) {
        reason = archivefile::Text::tr("a read is running");
        return false;
    }
    const auto bytes = archivefile::image(Archive, Settings);
    if (!bytes) {
        reason = archivefile::Text::tr("a list holds more than %1 records")
                     .arg(archivefile::MaxRecordsPerList);
        return false;
    }
    // fromRawData makes no copy: data points into the buffer of bytes, which has to live until
    // writeFile returns.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                                    qsizetype(bytes->size()));
    return files::writeFile(fileName, data, reason);
}

// The settings are replaced, but the records are added behind those already held, so loading one
// file twice stores each of its records twice.
bool TQV::LoadFromFile(const QString& fileName) {
    if (ReadRunning)
        return false;
    // The content is complete before the store is touched, so a failed load leaves both archive
    // and settings as they were.
    auto content = archivefile::readFile(fileName).content;
    if (!content)
        return false;
    Settings = content->settings;
    SettingsRead = true;
    for (int i = 0; i < EventListCount; ++i)
        append(Archive.Events[i], content->archive.Events[i]);
    for (int i = 0; i < DailyListCount; ++i)
        append(Archive.Daily[i], content->archive.Daily[i]);
    return true;
}
