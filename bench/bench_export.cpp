// Exports of a large archive: the time per record of tsv and json, and the peak memory of the
// tool exporting a file of 790 000 records in every format. The file is made here: the lists
// of a full whole-device read, repeated.
#include "LargeArchive.h"
#include "ToolPeak.h"

#include "cli/ArchiveJson.h"
#include "cli/ArchiveTables.h"
#include "cli/TextTable.h"
#include "data/ArchiveFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using bench::largeContent;
constexpr std::size_t recordsPerList = bench::largeRecordsPerList;

std::vector<int> allLists() {
    std::vector<int> lists(ListCount);
    for (int i = 0; i < ListCount; ++i)
        lists[std::size_t(i)] = i;
    return lists;
}

// Chunks are counted and dropped, so the figure is the formatting alone.
template <typename Write> void perRecord(benchmark::State& state, Write write) {
    const QLocale locale(QLocale::Russian, QLocale::Russia);
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        archivefile::Content content = largeContent();
        const auto tables = cli::archiveTables(content, allLists(), locale);
        state.ResumeTiming();
        cli::ChunkedOutput out([&bytes](QByteArrayView chunk) {
            bytes += std::size_t(chunk.size());
            return true;
        });
        if (!write(tables, content, out))
            state.SkipWithError("the export failed");
    }
    state.counters["ns_per_record"] =
        benchmark::Counter(double(state.iterations()) * ListCount * recordsPerList,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes) / double(state.iterations());
}

void TsvPerRecord(benchmark::State& state) {
    perRecord(state, [](const auto& tables, const auto&, cli::ChunkedOutput& out) {
        return cli::writeTsv(tables, out);
    });
}
BENCHMARK(TsvPerRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

void JsonPerRecord(benchmark::State& state) {
    perRecord(state, [](const auto& tables, const auto& content, cli::ChunkedOutput& out) {
        return cli::writeJson(tables, content.settings, QStringLiteral("large.qv"), out);
    });
}
BENCHMARK(JsonPerRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

// zidave-cli export FILE --format FORMAT as a child; its peak resident memory in KiB.
long childPeakKiB(const QString& file, const char* format, const QString& out) {
    return bench::toolPeakKiB(QStringLiteral(ZIDAVE_CLI_PATH),
                              {QStringLiteral("export"), file, QStringLiteral("--format"),
                               QString::fromLatin1(format), QStringLiteral("--out"), out});
}

void ToolPeakMemory(benchmark::State& state, const char* format) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.qv"));
    if (!bench::writeLargeArchive(file)) {
        state.SkipWithError("cannot write the large file");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        peak = childPeakKiB(file, format, dir.filePath(QStringLiteral("out-{list}")));
        if (peak < 0)
            state.SkipWithError("the export failed");
    }
    state.counters["peak_MiB"] = double(peak) / 1024;
}
BENCHMARK_CAPTURE(ToolPeakMemory, tsv, "tsv")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ToolPeakMemory, csv, "csv")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ToolPeakMemory, json, "json")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
