// Filling an archive grid from a full list: 8192 events, the most a list can hold.
#include "app/MainForm.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void fillEventGrid(benchmark::State& state) {
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath(QStringLiteral("Config.ini")));
    form.Locale = QLocale(QLocale::Russian, QLocale::Russia);
    auto& list = form.Store->Archive.Events[0];
    for (int i = 0; i < 8192; ++i)
        list.push_back(
            {36600.0 + i / 100.0, static_cast<uint8_t>(i % 2 ? 3 : 12), static_cast<uint16_t>(i)});
    for (auto _ : state)
        form.ArchiveSheetShow(form.Sheets[0]);
    benchmark::DoNotOptimize(form.StringGrid1->RowCount());
}
BENCHMARK(fillEventGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
