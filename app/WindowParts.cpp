#include "WindowParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

WindowParts& linkedParts() {
    static WindowParts parts;
    return parts;
}

// Where the modules lie relative to the program: installed, then the build tree (beside the
// executable).
QStringList moduleFolders() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(programFolder.filePath(QStringLiteral(ZIDAVE_MODULE_DIR))),
            programFolder.path()};
}

// The entry of a module, loaded once and kept for the rest of the run.
QFunctionPointer moduleEntry(const QString& fileName, const char* entry, QString& error) {
    QStringList reasons;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path)) {
            reasons << QStringLiteral("нет %1").arg(QDir::toNativeSeparators(path));
            continue;
        }
        QLibrary library(path);
        if (const QFunctionPointer function = library.resolve(entry))
            return function;
        reasons << library.errorString();
        break;
    }
    error = QStringLiteral("Не могу загрузить модуль %1: %2")
                .arg(fileName, reasons.join(QStringLiteral("; ")));
    return nullptr;
}

// The linked part if there is one, else its module's entry, looked up once.
template <typename Entry>
Entry partEntry(Entry WindowParts::*part, const QString& fileName, const char* entry,
                QString& error) {
    Entry& function = linkedParts().*part;
    if (!function)
        function = reinterpret_cast<Entry>(moduleEntry(fileName, entry, error));
    return function;
}

} // namespace

void linkWindowParts(const WindowParts& parts) {
    linkedParts() = parts;
}

TChartPanel* makeChartWindow(const TQV& store, const QLocale& locale, QWidget* parent,
                             QString& error) {
    const auto make = partEntry(&WindowParts::makeChartWindow, QStringLiteral("zidave-charts.so"),
                                "zidaveMakeChartWindow", error);
    return make ? make(store, locale, parent) : nullptr;
}

std::unique_ptr<THistoryAccess> makeHistoryAccess(QString& error) {
    const auto make =
        partEntry(&WindowParts::makeHistoryAccess, QStringLiteral("zidave-history.so"),
                  "zidaveMakeHistoryAccess", error);
    return std::unique_ptr<THistoryAccess>(make ? make() : nullptr);
}
