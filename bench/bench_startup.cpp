// The window as a whole process, from exec to its first frame (offscreen), beside a bare Qt
// program with one QTableView; each run is a fresh process, as the operator starts it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs program --quit-after-first-frame to its end; false if it failed.
bool runToFirstFrame(const std::string& program) {
    const std::string option = "--quit-after-first-frame";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(option.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder of its own for the run: the window writes its Config.ini beside itself or in
// XDG_CONFIG_HOME, and neither may be the build's or the user's.
struct Sandbox {
    QTemporaryDir folder;
    std::string window;
    Sandbox() {
        window = QDir(folder.path()).filePath(QStringLiteral("ro-zidave")).toStdString();
        QFile::copy(QStringLiteral(ZIDAVE_APP_PATH), QString::fromStdString(window));
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8().constData(),
               1);
        setenv("XDG_RUNTIME_DIR", folder.path().toUtf8().constData(), 1);
    }
};

void run(benchmark::State& state, const std::string& program) {
    for (auto _ : state) {
        if (!runToFirstFrame(program)) {
            state.SkipWithError("the program did not end by itself after its first frame");
            return;
        }
    }
}

// Milliseconds from the spawn to the end of program, or a negative number if it failed.
double timedRun(const std::string& program) {
    const auto start = std::chrono::steady_clock::now();
    if (!runToFirstFrame(program))
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_Startup_BareTableView(benchmark::State& state) {
    static const Sandbox sandbox;
    run(state, ZIDAVE_PEER_PATH);
}
BENCHMARK(BM_Startup_BareTableView)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Startup_Window(benchmark::State& state) {
    static const Sandbox sandbox;
    run(state, sandbox.window);
}
BENCHMARK(BM_Startup_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Both programs in turn, once each an iteration, so that the machine's drift falls on both
// alike; the ratio is the median of the pairs' ratios. The time is the window's.
void BM_Startup_WindowAgainstPeerInTurn(benchmark::State& state) {
    static const Sandbox sandbox;
    std::vector<double> peer;
    std::vector<double> window;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double peerMs = timedRun(ZIDAVE_PEER_PATH);
        const double windowMs = timedRun(sandbox.window);
        if (peerMs < 0 || windowMs < 0) {
            state.SkipWithError("a program did not end by itself after its first frame");
            return;
        }
        state.SetIterationTime(windowMs / 1000);
        peer.push_back(peerMs);
        window.push_back(windowMs);
        ratios.push_back(windowMs / peerMs);
    }
    state.counters["peer_ms"] = median(peer);
    state.counters["window_ms"] = median(window);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_Startup_WindowAgainstPeerInTurn)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
