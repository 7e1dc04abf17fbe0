// What the operator waits for around the charts: a full chart to its first paint, a frame of
// pan or zoom on it beside a frame of the chart as it stands, the summary of a full read, and
// the report of a full read.
#include "chart/ChannelChart.h"
#include "chart/ReportPdf.h"
#include "data/ChannelSummary.h"
#include "data/QV.h"

#include <QChartView>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int eventSlots = 2048;

// A full read: 2048 events in every event list, 30 days in every daily list.
void fillFullRead(TQV& store) {
    for (std::size_t list = 0; list < store.Archive.Events.size(); ++list)
        for (int n = 0; n < eventSlots; ++n)
            store.Archive.Events[list].push_back({36526.0 + n / 1440.0,
                                                  static_cast<uint8_t>(n % 2 ? 12 : 3),
                                                  static_cast<uint16_t>(150 + n % 60)});
    for (auto& list : store.Archive.Daily)
        for (int n = 0; n < 30; ++n)
            list.push_back({46082.0 + n, 0.25, 190, 0.75, 230});
}

// 8192 events and 2048 days on one channel, the most the lists of a channel hold after loads.
void fillLargestChannel(TQV& store) {
    for (int kind = rkDips; kind <= rkExcursionValues; ++kind)
        for (int n = 0; n < (kind == rkDips ? 4096 : 2048); ++n)
            store.Archive.Events[static_cast<std::size_t>(ListIndex(kind, 0))].push_back(
                {36526.0 + n / 100.0, static_cast<uint8_t>(n % 2 ? 12 : 3),
                 static_cast<uint16_t>(150 + n % 60)});
    for (int n = 0; n < 2048; ++n)
        store.Archive.Daily[0].push_back({40000.0 + n, 0.25, 190, 0.75, 230});
}

void ChartToFirstPaint(benchmark::State& state) {
    TQV store;
    fillLargestChannel(store);
    QChartView view;
    view.resize(900, 500);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        state.SkipWithError("the view was not shown");
    for (auto _ : state) {
        view.setChart(new ChannelChart(store.Archive, store.Settings, 0, QLocale::system()));
        // Painted into a picture, so the paint is really done, not just scheduled.
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(ChartToFirstPaint)->Unit(benchmark::kMillisecond);

enum class Move { None, Pan, Zoom };

// One frame: the chart moved as the mouse moves it, then painted. Move::None paints the chart
// as it stands, the peer that shows what the move itself costs.
void ChartFrame(benchmark::State& state, Move move, bool zoomedToAnHour) {
    TQV store;
    fillLargestChannel(store);
    QChartView view;
    view.resize(900, 500);
    auto* chart = new ChannelChart(store.Archive, store.Settings, 0, QLocale::system());
    view.setChart(chart);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        state.SkipWithError("the view was not shown");
    if (zoomedToAnHour) {
        const double middle = (chart->TimeAxis()->min() + chart->TimeAxis()->max()) / 2;
        chart->ShowTime(middle, middle + 3600e3);
    }
    benchmark::DoNotOptimize(view.grab());
    int frame = 0;
    for (auto _ : state) {
        const double span = chart->TimeAxis()->max() - chart->TimeAxis()->min();
        const double middle = (chart->TimeAxis()->min() + chart->TimeAxis()->max()) / 2;
        // Back and forth, so that the view stays where it began.
        const bool forth = frame++ % 2 == 0;
        if (move == Move::Pan)
            chart->PanTime(forth ? span / 50 : -span / 50);
        else if (move == Move::Zoom)
            chart->ZoomTime(forth ? 0.8 : 1.25, middle);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK_CAPTURE(ChartFrame, StillAll, Move::None, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartFrame, PanAll, Move::Pan, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartFrame, ZoomAll, Move::Zoom, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartFrame, StillHour, Move::None, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartFrame, PanHour, Move::Pan, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartFrame, ZoomHour, Move::Zoom, true)->Unit(benchmark::kMillisecond);

void SummaryOfAFullRead(benchmark::State& state) {
    TQV store;
    fillFullRead(store);
    for (auto _ : state)
        for (int channel = 0; channel < ChannelCount; ++channel)
            benchmark::DoNotOptimize(summarizeChannel(store.Archive, store.Settings, channel));
}
BENCHMARK(SummaryOfAFullRead)->Unit(benchmark::kMicrosecond);

void ReportOfAFullRead(benchmark::State& state) {
    TQV store;
    fillFullRead(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            reportPdf(store.Archive, store.Settings,
                      ReportSource{QStringLiteral("full.qv"), QDateTime::currentDateTime(), false,
                                   QDateTime::currentDateTime()},
                      QLocale::system()));
}
BENCHMARK(ReportOfAFullRead)->Unit(benchmark::kMillisecond);

} // namespace
