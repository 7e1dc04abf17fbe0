// The store's load of an archive through a real file, as the window and the tool open one: no
// crash, a file that parses loads and appends exactly its records, any other leaves the store
// as it was, and a loaded store saves back to the bytes of its sections.
#include "data/ArchiveFile.h"
#include "data/QV.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Only the folder lasts from one input to the next; its files are made anew for each.
struct Harness {
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("input.qv"));
    QString output = dir.filePath(QStringLiteral("output.qv"));
};

Harness* harness = nullptr;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    static Harness instance;
    harness = &instance;
    check(instance.dir.isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(harness->input);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    QFile::remove(harness->output);
    // A store of its own for every input, so that each input stands alone.
    TQV store;
    // One record already there: a load appends after it.
    store.Archive.Events[0].push_back({1.5, 3, 9});
    // Compared as images: a file may hold NaNs, which equal nothing.
    const auto before = archivefile::image(store.Archive, store.Settings);

    const auto parsed = archivefile::parse(std::span(data, size));
    const bool loaded = store.LoadFromFile(harness->input);
    check(loaded == (parsed.has_value() && size <= archivefile::MaxFileSize));
    if (!loaded) {
        check(archivefile::image(store.Archive, store.Settings) == before);
        return 0;
    }
    check(store.Archive.Count(0) == parsed->archive.Count(0) + 1);
    store.Archive.Events[0].erase(store.Archive.Events[0].begin());
    const auto image = archivefile::image(parsed->archive, parsed->settings);
    check(image && archivefile::image(store.Archive, store.Settings) == image);

    check(store.SaveToFile(harness->output));
    const QByteArray saved = contentOf(harness->output);
    check(std::size_t(saved.size()) == image->size() &&
          std::memcmp(saved.constData(), image->data(), image->size()) == 0);
    return 0;
}
