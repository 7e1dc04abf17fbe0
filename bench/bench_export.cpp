// Exports of a large archive: the time per record of tsv and json, and the peak memory of the
// tool exporting a file of 790 000 records in every format. The file is made here: the lists
// of a full whole-device read, repeated.
#include "cli/ArchiveJson.h"
#include "cli/ArchiveTables.h"
#include "cli/TextTable.h"
#include "data/ArchiveFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t recordsPerList = 49375; // 16 lists: 790 000 records

archivefile::Content largeContent() {
    // Excursions, returns and power-ons in turn.
    constexpr std::array<uint8_t, 3> events{3, 12, 5};
    archivefile::Content content;
    content.settings.Coefficient = {1.1f, 0.5f, 1234.5f, 1.08f};
    for (auto& list : content.archive.Events)
        for (std::size_t n = 0; n < recordsPerList; ++n)
            list.push_back({36526.0 + double(n % 2048) / 1440.0 + 0.3 / 86400, events[n % 3],
                            uint16_t(n % 2048)});
    for (auto& list : content.archive.Daily)
        for (std::size_t n = 0; n < recordsPerList; ++n)
            list.push_back({46082.0 + double(n % 30), 0.25 + double(n % 7) / 1000, 190,
                            0.75 - double(n % 5) / 1000, 2300});
    return content;
}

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
    const QByteArray fileArg = file.toLocal8Bit();
    const QByteArray outArg = out.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LC_ALL", "ru_RU.UTF-8", 1);
        execl(ZIDAVE_CLI_PATH, "zidave-cli", "export", fileArg.constData(), "--format", format,
              "--out", outArg.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void ToolPeakMemory(benchmark::State& state, const char* format) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.qv"));
    {
        const archivefile::Content content = largeContent();
        const auto bytes = archivefile::image(content.archive, content.settings);
        QFile f(file);
        if (!bytes || !f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(bytes->data()), qint64(bytes->size())) !=
                qint64(bytes->size())) {
            state.SkipWithError("cannot write the large file");
            return;
        }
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
