// zidave-screenshot FILE [CHARTS [FULL_HOUR]]: the window with the demo device's data as a PNG,
// with a second name the "Графики" window of channel 2 as well, and with a third that window
// over a full archive (the simulator's full device), zoomed to an hour. It reads the whole
// device from the simulator, closes the boxes after each block and grabs the windows.
#include "ModalCloser.h"
#include "SimLine.h"

#include "app/ChartWindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Usage: zidave-screenshot FILE.png [CHARTS.png [FULL_HOUR.png]]\n");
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
    auto* charts = static_cast<TChartWindow*>(form.ChartWindow);
    if (!charts || !QTest::qWaitForWindowExposed(charts))
        return 1;
    charts->ChannelTabs->setCurrentIndex(1);
    QTest::qWait(200);
    if (!charts->grab().save(QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc == 3)
        return 0;

    sim::Options full;
    full.scenario = sim::Scenario::Full;
    device = wireDevice(form, full);
    form.ToolButton1->click(); // "Новый"
    form.ToolButton7->click();
    if (!QTest::qWaitFor([&] { return !form.Busy(); }, 30000))
        return 1;
    charts->ChannelTabs->setCurrentIndex(0);
    QTest::qWait(200);
    ChannelChart* chart = charts->View->Chart();
    // The hour around the newest dip.
    const QXYSeries* dips = chart->Series(ChannelChart::Dips);
    if (!dips || dips->count() == 0)
        return 1;
    double newest = dips->at(0).x();
    for (const QPointF& dip : dips->points())
        newest = std::max(newest, dip.x());
    chart->ShowTime(newest - 2400e3, newest + 1200e3);
    QTest::qWait(200);
    return charts->grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
