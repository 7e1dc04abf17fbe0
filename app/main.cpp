// RO Zidave: the program entry.
#include "Application.h"
#include "MainForm.h"
#include "config/ConfigLocation.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("RO Zidave"));
    TMainForm MainForm(config::configFilePath(QCoreApplication::applicationDirPath()));
    if (MainForm.ControlMissing)
        return 0;
    MainForm.show();
    application.exec();
    return 0;
}
