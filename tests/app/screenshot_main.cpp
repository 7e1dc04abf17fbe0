// zidave-screenshot FILE [CHARTS]: the window with the demo device's data as a PNG, and with a
// second name the "Графики" window of channel 2 as well. It reads the whole device from the
// simulator, closes the boxes after each block and grabs the windows.
#include "ModalCloser.h"
#include "SimLine.h"

#include "app/ChartWindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: zidave-screenshot FILE.png [CHARTS.png]\n");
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
    if (!form.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    if (argc == 2)
        return 0;
    form.N14->trigger();
    TChartWindow* charts = form.ChartWindow;
    if (!charts || !QTest::qWaitForWindowExposed(charts))
        return 1;
    charts->ChannelTabs->setCurrentIndex(1);
    QTest::qWait(200);
    return charts->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
