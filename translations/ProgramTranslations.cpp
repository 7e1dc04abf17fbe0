#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// Where the catalogues lie relative to the program: installed (bin/ beside share/), then the
// build tree (each program in a folder of its own beside translations/).
QStringList catalogueFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/../share/ro-zidave/translations"),
            programFolder + QStringLiteral("/../translations")};
}

} // namespace

bool installProgramTranslations(QCoreApplication& application, const QString& catalogue) {
    auto* translator = new QTranslator(&application);
    for (const QString& folder : catalogueFolders()) {
        if (translator->load(QLocale::system(), catalogue, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    return false;
}
