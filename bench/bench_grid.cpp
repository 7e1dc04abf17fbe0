// The window and its grids: filling a grid from a full list (8192 events, the most a list can
// hold), painting it the first time after the fill, and the window from its construction to
// its first frame.
#include "app/MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

void putFullList(TMainForm& form) {
    auto& list = form.Store->Archive.Events[0];
    for (int i = 0; i < 8192; ++i)
        list.push_back(
            {36600.0 + i / 100.0, static_cast<uint8_t>(i % 2 ? 3 : 12), static_cast<uint16_t>(i)});
}

void fillEventGrid(benchmark::State& state) {
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath(QStringLiteral("Config.ini")));
    form.Locale = QLocale(QLocale::Russian, QLocale::Russia);
    putFullList(form);
    for (auto _ : state)
        form.ArchiveSheetShow(form.Sheets[0]);
    benchmark::DoNotOptimize(form.StringGrid1->RowCount());
}
BENCHMARK(fillEventGrid)->Unit(benchmark::kMillisecond);

// The fill outside the timing, then the grid painted at once, as the operator first sees it.
void firstPaintOfFullGrid(benchmark::State& state) {
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath(QStringLiteral("Config.ini")));
    form.Locale = QLocale(QLocale::Russian, QLocale::Russia);
    putFullList(form);
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        form.ArchiveSheetShow(form.Sheets[0]);
        state.ResumeTiming();
        form.StringGrid1->View()->viewport()->repaint();
    }
}
BENCHMARK(firstPaintOfFullGrid)->Unit(benchmark::kMillisecond);

// Watches for the first paint of a window's widgets.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void windowToFirstFrame(benchmark::State& state) {
    QTemporaryDir configDir;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FirstPaint watch;
        qApp->installEventFilter(&watch);
        {
            TMainForm form(configDir.filePath(QStringLiteral("Config.ini")));
            form.show();
            while (!watch.painted)
                QCoreApplication::processEvents();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            qApp->removeEventFilter(&watch);
        }
        QCoreApplication::processEvents();
    }
}
// The first repetition is the cold start of the program's first window.
BENCHMARK(windowToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15);

} // namespace
