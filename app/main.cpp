// RO Zidave: the program entry.
#include "Application.h"
#include "MainForm.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("RO Zidave"));
    TMainForm MainForm;
    if (MainForm.ControlMissing)
        return 0;
    MainForm.show();
    application.exec();
    return 0;
}
