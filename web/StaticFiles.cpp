/*
 * Serves a fixed table of names, each tied to a content type and to either a built-in resource or
 * a file in the dygraphs folder. The names serve to set up routes, and a lookup reads the bytes
 * anew at each call.
 */
#include "StaticFiles.h"

#include <QFile>
#include <array>

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(web);
}

namespace web {

namespace {

// One of resource and dygraphsFile is set in each row, the other is null; findStaticFile() takes
// the folder when resource is null.
struct Entry {
    const char* name;
    const char* type;
    const char* resource;     // ours, in the program
    const char* dygraphsFile; // or Debian's, in its folder
};

constexpr qint64 MaxFileSize = 4 << 20;

constexpr std::array<Entry, 4> files{{
    {"zidave.css", "text/css; charset=utf-8", ":/web/zidave.css", nullptr},
    {"zidave-chart.js", "text/javascript; charset=utf-8", ":/web/zidave-chart.js", nullptr},
    {"dygraph.js", "text/javascript; charset=utf-8", nullptr, "dygraph.min.js"},
    {"dygraph.css", "text/css; charset=utf-8", nullptr, "dygraph.min.css"},
}};

} // namespace

std::vector<std::string> staticFileNames() {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const Entry& entry : files)
        names.emplace_back(entry.name);
    return names;
}

std::optional<StaticFile> findStaticFile(const std::string& name, const QString& dygraphsFolder) {
    // A static local is initialised once even when several threads arrive together, so the
    // resources are registered before the first lookup.
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    for (const Entry& entry : files) {
        if (name != entry.name)
            continue;
        QFile file(entry.resource
                       ? QString::fromLatin1(entry.resource)
                       : dygraphsFolder + u'/' + QString::fromLatin1(entry.dygraphsFile));
        // The size is tested before reading; a larger file counts as missing.
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
            return std::nullopt;
        return StaticFile{file.readAll(), entry.type};
    }
    return std::nullopt;
}

} // namespace web
