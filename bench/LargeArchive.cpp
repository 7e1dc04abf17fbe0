/*
 * Builds a large archive in memory from repeating patterns, then turns it into file bytes and
 * writes them. The content uses no clock or random source, so each call gives the same records.
 */
#include "LargeArchive.h"

#include <QFile>
#include <array>

namespace bench {

archivefile::Content largeContent() {
    // Excursions, returns and power-ons in turn.
    constexpr std::array<uint8_t, 3> events{3, 12, 5};
    archivefile::Content content;
    content.settings.Coefficient = {1.1f, 0.5f, 1234.5f, 1.08f};
    // The time step is a minute plus a constant 0.3 s, and it wraps after 2048 records. Record
    // 2048 repeats the time and value of record 0, but its event is 5, not 3, since 2048 % 3 is 2.
    for (auto& list : content.archive.Events)
        for (std::size_t n = 0; n < largeRecordsPerList; ++n)
            list.push_back({36526.0 + double(n % 2048) / 1440.0 + 0.3 / 86400, events[n % 3],
                            uint16_t(n % 2048)});
    for (auto& list : content.archive.Daily)
        for (std::size_t n = 0; n < largeRecordsPerList; ++n)
            list.push_back({46082.0 + double(n % 30), 0.25 + double(n % 7) / 1000, 190,
                            0.75 - double(n % 5) / 1000, 2300});
    return content;
}

bool writeLargeArchive(const QString& path) {
    const archivefile::Content content = largeContent();
    const auto bytes = archivefile::image(content.archive, content.settings);
    QFile file(path);
    // The image is tested first, so a failed one leaves an existing file untouched; a short write
    // also counts as failure.
    return bytes && file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes->data()), qint64(bytes->size())) ==
               qint64(bytes->size());
}

} // namespace bench
