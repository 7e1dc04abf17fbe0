// The window as a whole process, from exec to its first frame (offscreen), beside a bare Qt
// program with one QTableView; each run is a fresh process, as the operator starts it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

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

} // namespace

BENCHMARK_MAIN();
