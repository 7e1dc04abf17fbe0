// The fleet file on any bytes: no crash; a file taken holds at least one monitor, each with a
// port and an interval that read back the same from their texts, the names all different.
#include "fleet/FleetFile.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto fleet = fleet::parseFleet(content, error);
    if (!fleet) {
        check(!error.isEmpty());
        return 0;
    }
    check(!fleet->monitors.empty());
    QSet<QString> names;
    for (const fleet::Monitor& monitor : fleet->monitors) {
        check(!monitor.port.isEmpty() && !monitor.name.isEmpty());
        check(monitor.every.count() > 0);
        check(fleet::parseInterval(fleet::intervalText(monitor.every)) == monitor.every);
        check(monitor.address >= 1);
        check(!names.contains(monitor.name));
        names.insert(monitor.name);
    }
    return 0;
}
