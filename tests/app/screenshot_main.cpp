// zidave-screenshot FILE: the window with the demo device's data, as a PNG. It reads the
// whole device from the simulator, closes the boxes after each block and grabs the window.
#include "ModalCloser.h"
#include "SimLine.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zidave-screenshot FILE.png\n");
        return 64;
    }
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath(QStringLiteral("Config.ini")));
    auto device = wireDevice(form, sim::Options{});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    ModalCloser closer;
    form.ToolButton7->click();
    if (!QTest::qWaitFor([&] { return !form.Busy(); }, 30000))
        return 1;
    form.glPageControl1->setCurrentIndex(1);
    QTest::qWait(200);
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
