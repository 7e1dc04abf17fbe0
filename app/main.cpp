// RO Zidave: the program entry.
#include "Application.h"
#include "ApplicationStyle.h"
#include "CommandLine.h"
#include "FirstFrame.h"
#include "MainForm.h"
#include "QtTranslations.h"
#include "config/ConfigLocation.h"
#include "translations/ProgramTranslations.h"

#include <QFile>
#include <QIcon>
#include <QStyle>

int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    TApplication application(argc, argv);
    TApplication::setStyle(new TApplicationStyle(TApplication::style()->name()));
    application.setApplicationName(QStringLiteral("RO Zidave"));
    installQtTranslations(application);
    // The reason of a port that failed is worded as the tool words it, from its catalogue.
    installProgramTranslations(application, QStringLiteral("zidave-cli"));
    // The installed desktop entry and icon, so the desktop shows the window under them.
    QGuiApplication::setDesktopFileName(QStringLiteral("ro-zidave"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ro-zidave")));
    return TApplication::Run([&] {
        TMainForm MainForm(config::configFilePath(QCoreApplication::applicationDirPath()));
        if (MainForm.ControlMissing)
            return;
        if (commandLine.archive)
            MainForm.OpenArchiveFile(QFile::decodeName(commandLine.archive->c_str()));
        MainForm.show();
        if (commandLine.quitAfterFirstFrame)
            quitAfterFirstFrame(MainForm);
        application.exec();
    });
}
