#pragma once
// The texts of a program in the language of the operator's locale, from the catalogues that
// lrelease makes of the .ts files beside this one.

class QCoreApplication;
class QString;

// Loads CATALOGUE_<language>.qm (zidave-cli_ru.qm, ...) for the locale of messages (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) from the installed folder or the build tree, else the English one
// (CATALOGUE_en.qm: the plural forms of the sources' texts). False when there is neither: the
// program then speaks English, the language of its sources, as they stand.
bool installProgramTranslations(QCoreApplication& application, const QString& catalogue);
