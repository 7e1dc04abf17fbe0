#include "DrawingApplication.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstring>

namespace cli {

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    const bool draws =
        argc > 1 && (std::strcmp(argv[1], "plot") == 0 || std::strcmp(argv[1], "report") == 0);
    if (!draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Offscreen even with a display: a picture needs none, and a stale DISPLAY would abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without XDG_RUNTIME_DIR (cron, services) Qt warns that it picks a folder of its own; the
    // tool never uses that folder, so the warning would only be noise in the logs.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    auto application = std::make_unique<QApplication>(argc, argv);
    QLoggingCategory::setFilterRules(QString());
    return application;
}

} // namespace cli
