#pragma once
// The files that pages load besides themselves: our style sheet and chart script (built into
// the program) and Debian's dygraphs from its installed folder. A fixed table of names: no
// part of a request ever becomes a path.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace web {

struct StaticFile {
    QByteArray bytes;
    std::string type;
};

std::vector<std::string> staticFileNames();
// nullopt for a name not in the table or a file of dygraphs that is not installed.
std::optional<StaticFile> findStaticFile(const std::string& name, const QString& dygraphsFolder);

} // namespace web
