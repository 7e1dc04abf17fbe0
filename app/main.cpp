// RO Zidave: the program entry.
#include "Application.h"
#include "MainForm.h"
#include "QtTranslations.h"
#include "config/ConfigLocation.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("RO Zidave"));
    installQtTranslations(application);
    return TApplication::Run([&] {
        TMainForm MainForm(config::configFilePath(QCoreApplication::applicationDirPath()));
        if (MainForm.ControlMissing)
            return;
        MainForm.show();
        application.exec();
    });
}
