// Saving and loading the store's archive and settings.
#include "ArchiveFileRead.h"
#include "QV.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

template <typename Record> void append(std::vector<Record>& to, std::vector<Record>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// A save goes to a new file that replaces the old one only once it is complete. A device or a
// pipe cannot be replaced that way: the rename would put a plain file in place of the node.
bool isSpecialFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool writeAtomically(const QString& fileName, const QByteArray& data) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeInPlace(const QString& fileName, const QByteArray& data) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

bool TQV::SaveToFile(const QString& fileName) const {
    if (ReadRunning)
        return false;
    const auto bytes = archivefile::image(Archive, Settings);
    if (!bytes)
        return false;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                                    qsizetype(bytes->size()));
    return isSpecialFile(fileName) ? writeInPlace(fileName, data) : writeAtomically(fileName, data);
}

bool TQV::LoadFromFile(const QString& fileName) {
    if (ReadRunning)
        return false;
    auto content = archivefile::readFile(fileName);
    if (!content)
        return false;
    Settings = content->settings;
    for (int i = 0; i < EventListCount; ++i)
        append(Archive.Events[i], content->archive.Events[i]);
    for (int i = 0; i < DailyListCount; ++i)
        append(Archive.Daily[i], content->archive.Daily[i]);
    return true;
}
