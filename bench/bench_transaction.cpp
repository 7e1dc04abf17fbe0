// What a transaction costs beyond its reply time-out, against the simulator on a
// pseudo-terminal: wall time from StartTransaction to OnComplete, and CPU time.
#include "serial/ComDriver.h"
#include "sim/SimDevice.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The driver thread's own CPU clock, noted when the driver makes its line on that thread.
std::atomic<clockid_t> driverClock{CLOCK_PROCESS_CPUTIME_ID};

SerialLineFactory lineNotingTheDriverClock() {
    return [] {
        clockid_t clock;
        if (pthread_getcpuclockid(pthread_self(), &clock) == 0)
            driverClock = clock;
        return makeQtSerialLine();
    };
}

struct Sample {
    double wallMs;
    double processCpuMs;
    double driverCpuMs;
    uint8_t result;
};

// Arguments: the reply time-out in ms, and 1 for a whole 32 KiB reply or 0 for silence.
void BM_Transaction(benchmark::State& state) {
    const auto waitTime = uint16_t(state.range(0));
    sim::Options options;
    options.fault = state.range(1) ? sim::Fault::None : sim::Fault::Silent;
    sim::Device device(options);
    std::string error;
    if (!device.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TComDriver driver(lineNotingTheDriverClock());
    driver.SetPortMapping(0, QString::fromStdString(device.slavePath()));
    driver.WaitTime = waitTime;

    std::vector<Sample> samples;
    for (auto _ : state) {
        QEventLoop loop;
        Clock::time_point end;
        driver.OnComplete = [&](TComDriver*) {
            end = Clock::now();
            loop.quit();
        };
        const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double driverThread = cpuSeconds(driverClock);
        const auto start = Clock::now();
        driver.StartTransaction(1, 0xA4);
        loop.exec();
        const double wall = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(wall);
        samples.push_back({wall * 1e3, (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1e3,
                           (cpuSeconds(driverClock) - driverThread) * 1e3, driver.Result});
    }
    // The first transaction also makes the line; leave it out of the figures.
    if (samples.size() > 1)
        samples.erase(samples.begin());
    std::vector<double> overhead, processCpu, driverCpu;
    int failures = 0;
    for (const Sample& s : samples) {
        overhead.push_back(s.wallMs - waitTime);
        processCpu.push_back(s.processCpuMs);
        driverCpu.push_back(s.driverCpuMs);
        failures +=
            s.result != (state.range(1) ? TComDriver::ResultOk : TComDriver::ResultWrongData);
    }
    state.counters["beyond_wait_ms"] = median(overhead);
    state.counters["process_cpu_ms"] = median(processCpu);
    state.counters["driver_cpu_ms"] = median(driverCpu);
    state.counters["unexpected_results"] = failures;
}

BENCHMARK(BM_Transaction)
    ->ArgNames({"wait_ms", "reply"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
