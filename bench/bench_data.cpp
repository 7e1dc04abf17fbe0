// What the operator waits for in the store: decoding the largest reply, and saving and
// loading the largest file of one whole-device read.
#include "data/QV.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr std::size_t Slots = 2048;
constexpr std::size_t LargestFileBytes = 398082;

// Packs two decimal digits into a byte, tens in the high half: 59 gives 0x59. Holds for values up
// to 99.
uint8_t bcd(std::size_t v) {
    return uint8_t((v / 10) << 4 | (v % 10));
}

// 2048 all-channel slots, a minute apart: 8192 records.
void putWorstReply(uint8_t* reply) {
    // Slots start 16 bytes apart but only the first 10 bytes are written, so the buffer needs
    // 32768 bytes. Slot 1500 gets minute 0, hour 1 and day 2, with its value 1500 stored high byte
    // first as 0x05 0xDC.
    for (std::size_t j = 0; j < Slots; ++j) {
        // Second, minute, hour, unused, day, month, channel (0: all), event, value.
        const uint8_t slot[] = {
            0x00, bcd(j % 60), bcd(j / 60 % 24), 0,         bcd(1 + j / 1440), 0x03,
            0x00, 0x03,        uint8_t(j >> 8),  uint8_t(j)};
        std::memcpy(reply + 16 * j, slot, sizeof slot);
    }
}

void fillLargestStore(TQV& store) {
    for (auto& list : store.Archive.Events)
        for (std::size_t n = 0; n < Slots; ++n)
            list.push_back({36526.0 + double(n) / 1440.0, 3, uint16_t(n)});
    for (auto& list : store.Archive.Daily)
        for (int n = 0; n < 30; ++n)
            list.push_back({46082.0 + n, 0.25, 190, 0.75, 230});
}

// The reply is placed in the driver's buffer and marked good by hand, so no port is involved and
// the loop times decoding alone. The same bytes are decoded in every pass.
void DecodeWorstReply(benchmark::State& state) {
    TQV store;
    putWorstReply(store.Com->Buffer.get());
    store.Com->Result = TComDriver::ResultOk;
    store.Kind = rkDips;
    for (auto _ : state) {
        store.DecodeReply();
        benchmark::DoNotOptimize(store.Archive.Events[0].data());
    }
    // Counted after the last pass, outside the timing. The total must be one reply's worth however
    // many passes ran, so records piling up between passes would fail here too.
    std::size_t records = 0;
    for (int c = 0; c < ChannelCount; ++c)
        records += store.Archive.Count(c);
    if (records != 4 * Slots)
        state.SkipWithError("the worst reply did not give 8192 records");
}
BENCHMARK(DecodeWorstReply)->Unit(benchmark::kMicrosecond);

void SaveLargestFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.qv"));
    TQV store;
    fillLargestStore(store);
    for (auto _ : state) {
        if (!store.SaveToFile(file))
            state.SkipWithError("save failed");
    }
    // Ties the fill to LargestFileBytes: a change in the records or the file format that alters
    // the size is reported as an error instead of quietly timing a different file.
    if (QFileInfo(file).size() != qint64(LargestFileBytes))
        state.SkipWithError("the file is not the largest of one read");
}
BENCHMARK(SaveLargestFile)->Unit(benchmark::kMicrosecond);

void LoadLargestFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.qv"));
    {
        // The source store lives only in this block, so its records are freed before loading is
        // timed.
        TQV source;
        fillLargestStore(source);
        if (!source.SaveToFile(file))
            state.SkipWithError("save failed");
    }
    TQV store;
    for (auto _ : state) {
        // Each load starts from a cleared store, and the clearing is kept out of the measured
        // time.
        state.PauseTiming();
        store.Clear();
        state.ResumeTiming();
        if (!store.LoadFromFile(file))
            state.SkipWithError("load failed");
    }
    if (store.Archive.Count(0) != Slots)
        state.SkipWithError("the load did not give the records back");
}
BENCHMARK(LoadLargestFile)->Unit(benchmark::kMicrosecond);

} // namespace
