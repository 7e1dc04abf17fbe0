#pragma once
// Qt's own texts (file dialogs, standard buttons) in the language of the system's locale.

class QCoreApplication;

// Loads qtbase_<language>.qm from Qt's translations folder; false when there is none for the
// locale, and Qt's texts stay English.
bool installQtTranslations(QCoreApplication& application);
