// What a transaction costs against zidave-sim on a pseudo-terminal (the simulator runs as a
// process of its own, so that its work is not counted here): wall time beyond the reply
// time-out and process CPU, for the driver over each line and for a plain POSIX client doing
// the same exchange (termios, tcflush, write, poll until silence); a whole-device read paced at
// 57600 baud against the line's limit; and how long a cancel takes to complete in each phase.
#include "Median.h"
#include "serial/ComDriver.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int ReplyBytes = 32768;
constexpr uint8_t Address = 1;
constexpr uint8_t Command = 0xA4;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// zidave-sim as a child process; its first line is the pseudo-terminal's path.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(ZIDAVE_SIM_PROGRAM)};
            for (std::string& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(ZIDAVE_SIM_PROGRAM, argv.data());
            _exit(127);
        }
        close(out[1]);
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            Path += c;
        close(out[0]);
    }
    ~SimProcess() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& path() const { return Path; }

private:
    pid_t Pid = -1;
    std::string Path;
};

struct Sample {
    double wallSeconds;
    double cpuSeconds;
    bool ok;
};

// Medians beyond the time-out and of process CPU, in ms; the first exchange also makes the line
// and is left out.
void report(benchmark::State& state, const std::string& who, std::vector<Sample> samples,
            double waitSeconds) {
    if (samples.size() > 1)
        samples.erase(samples.begin());
    std::vector<double> beyond, cpu;
    int failures = 0;
    for (const Sample& s : samples) {
        beyond.push_back((s.wallSeconds - waitSeconds) * 1e3);
        cpu.push_back(s.cpuSeconds * 1e3);
        failures += !s.ok;
    }
    state.counters[who + "_beyond_wait_ms"] = median(beyond);
    state.counters[who + "_cpu_ms"] = median(cpu);
    state.counters[who + "_failures"] = failures;
}

// One exchange through the driver, from StartTransaction to OnComplete on this thread.
Sample driverExchange(TComDriver& driver, uint8_t command = Command) {
    QEventLoop loop;
    Clock::time_point end;
    driver.OnComplete = [&](TComDriver*) {
        end = Clock::now();
        loop.quit();
    };
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    driver.StartTransaction(Address, command);
    loop.exec();
    return {seconds(end - start), processCpuSeconds() - cpu, driver.Result == TComDriver::ResultOk};
}

SerialLineFactory lineOf(int64_t kind) {
    return kind == 0 ? SerialLineFactory(makeTermiosSerialLine)
                     : SerialLineFactory(makeQtSerialLine);
}

// The same exchange as a plain client writes it: open, raw mode, flush, write, then poll until
// the line has been silent for the time-out.
Sample plainExchange(const std::string& path, int waitMs, std::vector<uint8_t>& buffer) {
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B57600);
    tcsetattr(fd, TCSANOW, &t);
    tcflush(fd, TCIFLUSH);
    const uint8_t request[2] = {Address, Command};
    [[maybe_unused]] const auto written = write(fd, request, 2);
    tcdrain(fd);
    size_t received = 0;
    auto last = Clock::now();
    for (;;) {
        const auto left = std::chrono::milliseconds(waitMs) - (Clock::now() - last);
        if (left <= 0s)
            break;
        pollfd p{fd, POLLIN, 0};
        const timespec limit{
            0, long(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count())};
        if (ppoll(&p, 1, &limit, nullptr) <= 0)
            continue;
        const ssize_t n = read(fd, buffer.data() + received, buffer.size() - received);
        if (n > 0) {
            received += size_t(n);
            last = Clock::now();
        }
    }
    close(fd);
    return {seconds(Clock::now() - start), processCpuSeconds() - cpu, received == ReplyBytes};
}

// Arguments: the reply time-out in ms; the line, 0 termios or 1 QSerialPort. The driver's
// exchanges alternate with the plain client's on the same line, so that both meet the same load.
void BM_Transaction(benchmark::State& state) {
    const auto waitTime = uint16_t(state.range(0));
    SimProcess sim({});
    TComDriver driver(lineOf(state.range(1)));
    driver.SetPortMapping(0, QString::fromStdString(sim.path()));
    driver.WaitTime = waitTime;
    std::vector<uint8_t> buffer(65536);
    std::vector<Sample> driverSamples, plainSamples;
    for (auto _ : state) {
        driverSamples.push_back(driverExchange(driver));
        plainSamples.push_back(plainExchange(sim.path(), waitTime, buffer));
        state.SetIterationTime(driverSamples.back().wallSeconds);
    }
    report(state, "driver", driverSamples, waitTime / 1e3);
    report(state, "plain", plainSamples, waitTime / 1e3);
}

// The five blocks of a whole-device read back to back, as the store's sequencer asks for them,
// with the reply paced at 57600 baud: the line's limit is 163840 bytes of 10 bits plus the five
// time-outs.
void BM_WholeDeviceReadAt57600(benchmark::State& state) {
    constexpr uint16_t waitTime = 50;
    SimProcess sim({"--baud", "57600"});
    TComDriver driver(makeTermiosSerialLine);
    driver.SetPortMapping(0, QString::fromStdString(sim.path()));
    driver.WaitTime = waitTime;
    const double limit = 5.0 * ReplyBytes * 10 / 57600 + 5 * waitTime / 1e3;
    double wall = 0;
    int failures = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const uint8_t command : {0xAC, 0xAE, 0xA8, 0xA4, 0xA0})
            failures += !driverExchange(driver, command).ok;
        wall = seconds(Clock::now() - start);
        state.SetIterationTime(wall);
    }
    state.counters["limit_s"] = limit;
    state.counters["over_limit_pct"] = (wall / limit - 1) * 100;
    state.counters["failures"] = failures;
}

// A line that streams a byte every millisecond before the request, for the drain phase: the
// pseudo-terminal line cannot keep the driver draining long enough to cancel it.
class StreamingLine final : public SerialLine {
public:
    bool open(const QString&) override { return true; }
    QString errorText() const override { return {}; }
    void close() override {}
    void setup(uint32_t, uint32_t) override {}
    void applyState(const TDCB&) override {}
    void flushInput() override {}
    int read(uint8_t* destination, int, std::chrono::microseconds) override {
        pollfd cancel{CancelFd, POLLIN, 0};
        if (poll(&cancel, 1, 1) > 0)
            return 0;
        destination[0] = 0x55;
        return 1;
    }
    bool write(const uint8_t*, int) override { return true; }
};

enum Phase { Opening, Draining, FirstByte, MidReply, Silence };

// Argument: the phase. The latency runs from setting AbortRequest to OnComplete on this thread.
void BM_CancelLatency(benchmark::State& state) {
    const auto phase = Phase(state.range(0));
    const std::vector<std::string> arguments =
        phase == FirstByte  ? std::vector<std::string>{"--fault", "silent"}
        : phase == MidReply ? std::vector<std::string>{"--baud", "9600"}
        : phase == Silence  ? std::vector<std::string>{"--fault", "short"}
                            : std::vector<std::string>{};
    SimProcess sim(arguments);
    TComDriver driver(phase == Draining
                          ? SerialLineFactory([] { return std::make_unique<StreamingLine>(); })
                          : SerialLineFactory(makeTermiosSerialLine));
    driver.SetPortMapping(0, QString::fromStdString(sim.path()));
    driver.WaitTime = 3000;
    std::vector<double> latencies;
    int failures = 0;
    for (auto _ : state) {
        QEventLoop loop;
        Clock::time_point end;
        driver.OnComplete = [&](TComDriver*) {
            end = Clock::now();
            loop.quit();
        };
        driver.StartTransaction(Address, Command);
        // Into the phase: the port opens at once; the others are reached within these times.
        if (phase == Draining || phase == FirstByte)
            std::this_thread::sleep_for(50ms);
        while (phase == MidReply && driver.Received < 1000)
            std::this_thread::sleep_for(1ms);
        while (phase == Silence && driver.Received < ReplyBytes - 1)
            std::this_thread::sleep_for(1ms);
        if (phase == Silence)
            std::this_thread::sleep_for(50ms);
        const auto cancelled = Clock::now();
        driver.AbortRequest = 1;
        loop.exec();
        latencies.push_back(seconds(end - cancelled) * 1e3);
        failures += driver.Result != TComDriver::ResultAborted;
        state.SetIterationTime(seconds(end - cancelled));
    }
    state.counters["latency_ms"] = median(latencies);
    state.counters["latency_max_ms"] = *std::max_element(latencies.begin(), latencies.end());
    state.counters["not_aborted"] = failures;
}

BENCHMARK(BM_Transaction)
    ->ArgNames({"wait_ms", "qt_line"})
    ->Args({50, 0})
    ->Args({500, 0})
    ->Args({50, 1})
    ->Args({500, 1})
    ->Iterations(31)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WholeDeviceReadAt57600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK(BM_CancelLatency)
    ->ArgNames({"phase"})
    ->DenseRange(Opening, Silence)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
