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
    // A locale without a catalogue of its own speaks English, whose catalogue, where there is
    // one, holds only the plural forms.
    for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::English)}) {
        for (const QString& folder : catalogueFolders()) {
            if (translator->load(locale, catalogue, QStringLiteral("_"), folder) &&
                QCoreApplication::installTranslator(translator))
                return true;
        }
    }
    delete translator;
    return false;
}
