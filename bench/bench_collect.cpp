// A fleet read through Debian's ser2net, started privately on free 127.0.0.1 ports in front of
// simulators paced at their baud rate:
// - twelve monitors on four lines (four converters, two raw and two RFC 2217) in one
//   zidave-cli collect run, beside each line's share (three monitors) collected alone, the
//   runs taking turns so that all meet the same load; the ratio to the slowest share tells
//   whether the lines really run in parallel;
// - one transaction over tcp:// beyond the reply time-out, for the driver and for a plain
//   POSIX client (socket, write, poll until silence) taking turns on the same converter, with
//   the median of the differences of each pair.
#include "Median.h"
#include "serial/ComDriver.h"
#include "sim/SimDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"
#include "tests/support/Ser2net.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::DeviceBehindConverter;
using testsupport::Ser2net;

constexpr int LineBaud = 921600;
constexpr int LineCount = 4;
constexpr int MonitorsPerLine = 3;
constexpr uint8_t Command = 0xA4; // a daily block
constexpr int ToolTimeoutMs = 120000;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The simulators (one bus of three monitors on each line) and their converters; nothing when
// the machine has no ser2net, with the reason.
struct Lines {
    explicit Lines(int count, int baud) {
        if (Ser2net::program().isEmpty()) {
            problem = Ser2net::NotInstalled;
            return;
        }
        for (int i = 0; i < count; ++i) {
            sim::Options options;
            options.baud = baud;
            options.address = 1;
            for (uint8_t address = 2; address <= MonitorsPerLine; ++address)
                options.busAddresses.push_back(address);
            const auto mode = i % 2 ? Ser2net::Mode::Rfc2217 : Ser2net::Mode::Raw;
            lines.push_back(std::make_unique<DeviceBehindConverter>(options, mode));
            if (!lines.back()->ready()) {
                problem = lines.back()->problem.toStdString();
                return;
            }
        }
    }
    QString url(int line) const { return lines[size_t(line)]->converter->url(0); }

    std::vector<std::unique_ptr<DeviceBehindConverter>> lines;
    std::string problem;
};

// The fleet file of the given lines' monitors, each due (the history is new at every run).
QByteArray fleetOf(const Lines& lines, const std::vector<int>& which) {
    QByteArray text;
    for (const int line : which)
        for (int address = 1; address <= MonitorsPerLine; ++address)
            text += QStringLiteral("[line%1-%2]\nport = %3\naddress = %2\nkinds = daily\n"
                                   "every = 1d\nwait-ms = 100\nretries = 0\ntime-limit = 60s\n\n")
                        .arg(line)
                        .arg(address)
                        .arg(lines.url(line))
                        .toUtf8();
    return text;
}

struct CollectRun {
    double wallSeconds;
    bool ok;
};

// One zidave-cli collect process over the fleet, into a history of its own.
CollectRun collect(const QTemporaryDir& folder, const QByteArray& fleet, int run) {
    const QString fleetPath = folder.filePath(QStringLiteral("fleet-%1.ini").arg(run));
    QFile file(fleetPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(fleet) != fleet.size())
        return {0, false};
    file.close();
    const QString history = folder.filePath(QStringLiteral("history-%1.sqlite").arg(run));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (int n = 1; n <= 4; ++n)
        environment.remove(QStringLiteral("ZIDAVE_COM%1").arg(n));
    const auto start = Clock::now();
    testsupport::ChildProcess tool(QStringLiteral(ZIDAVE_CLI_PATH),
                                   {QStringLiteral("collect"), QStringLiteral("--fleet"), fleetPath,
                                    QStringLiteral("--db"), history, QStringLiteral("--lock-dir"),
                                    folder.filePath(QStringLiteral("locks"))},
                                   environment);
    const std::optional<int> status = tool.wait(ToolTimeoutMs);
    const double wall = seconds(Clock::now() - start);
    QFile::remove(history);
    if (status != 0)
        std::fprintf(stderr, "collect run %d ended with %d:\n%s", run, status.value_or(-1),
                     tool.errorOutput().constData());
    return {wall, status == 0};
}

// Each iteration: the whole fleet, then each line's share alone. A reply time-out of 100 ms
// leaves room for a loaded machine: a first byte later than the time-out fails the monitor,
// and its reply then spoils the next one on the bus.
void BM_CollectFleet(benchmark::State& state) {
    const Lines lines(LineCount, LineBaud);
    if (!lines.problem.empty()) {
        state.SkipWithError(lines.problem.c_str());
        return;
    }
    QTemporaryDir folder;
    std::vector<int> all;
    for (int line = 0; line < LineCount; ++line)
        all.push_back(line);
    std::vector<double> fleetTimes;
    std::array<std::vector<double>, LineCount> shareTimes;
    int failures = 0;
    int run = 0;
    for (auto _ : state) {
        const CollectRun whole = collect(folder, fleetOf(lines, all), run++);
        failures += !whole.ok;
        fleetTimes.push_back(whole.wallSeconds);
        for (int line = 0; line < LineCount; ++line) {
            const CollectRun share = collect(folder, fleetOf(lines, {line}), run++);
            failures += !share.ok;
            shareTimes[size_t(line)].push_back(share.wallSeconds);
        }
        state.SetIterationTime(whole.wallSeconds);
    }
    double slowestShare = 0;
    for (int line = 0; line < LineCount; ++line) {
        const double share = median(shareTimes[size_t(line)]);
        state.counters["line" + std::to_string(line) + "_alone_s"] = share;
        slowestShare = std::max(slowestShare, share);
    }
    state.counters["fleet_s"] = median(fleetTimes);
    state.counters["slowest_share_s"] = slowestShare;
    state.counters["ratio"] = slowestShare > 0 ? median(fleetTimes) / slowestShare : 0;
    state.counters["failures"] = failures;
}

struct Exchange {
    double wallSeconds;
    bool ok;
};

// One transaction through the driver, from StartTransaction to OnComplete on this thread.
Exchange driverExchange(TComDriver& driver) {
    QEventLoop loop;
    Clock::time_point end;
    driver.OnComplete = [&](TComDriver*) {
        end = Clock::now();
        loop.quit();
    };
    const auto start = Clock::now();
    driver.StartTransaction(1, Command);
    loop.exec();
    return {seconds(end - start), driver.Result == TComDriver::ResultOk};
}

// The same transaction as a plain client writes it: connect, write the request, then poll
// until the line has been silent for the time-out, and close.
Exchange plainExchange(uint16_t port, int waitMs, std::vector<uint8_t>& buffer) {
    const auto start = Clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = testsupport::loopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {seconds(Clock::now() - start), false};
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const uint8_t request[2] = {1, Command};
    const bool written = ::send(fd, request, sizeof request, MSG_NOSIGNAL) == sizeof request;
    size_t received = 0;
    auto last = Clock::now();
    for (;;) {
        const auto left = std::chrono::milliseconds(waitMs) - (Clock::now() - last);
        if (left <= Clock::duration::zero())
            break;
        pollfd p{fd, POLLIN, 0};
        const timespec limit{
            0, long(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count())};
        if (::ppoll(&p, 1, &limit, nullptr) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer.data() + received, buffer.size() - received, 0);
        if (n <= 0)
            break;
        received += size_t(n);
        last = Clock::now();
    }
    ::close(fd);
    return {seconds(Clock::now() - start), written && received == TComDriver::ReplySize};
}

// Medians beyond the time-out in ms; the first exchange of each is left out.
void report(benchmark::State& state, const std::string& who, std::vector<Exchange> samples,
            double waitSeconds) {
    if (samples.size() > 1)
        samples.erase(samples.begin());
    std::vector<double> beyond;
    int failures = 0;
    for (const Exchange& s : samples) {
        beyond.push_back((s.wallSeconds - waitSeconds) * 1e3);
        failures += !s.ok;
    }
    state.counters[who + "_beyond_wait_ms"] = median(beyond);
    state.counters[who + "_failures"] = failures;
}

// Argument: the reply time-out in ms. The driver's transactions take turns with the plain
// client's on the same converter and simulator.
void BM_TcpTransaction(benchmark::State& state) {
    const auto waitTime = int(state.range(0));
    const Lines lines(1, 2000000);
    if (!lines.problem.empty()) {
        state.SkipWithError(lines.problem.c_str());
        return;
    }
    const QString url = lines.url(0);
    const auto port = uint16_t(url.mid(url.lastIndexOf(u':') + 1).toUInt());
    TComDriver driver;
    driver.SetPortMapping(0, url);
    driver.WaitTime = uint16_t(waitTime);
    std::vector<uint8_t> buffer(65536);
    std::vector<Exchange> ours, plain;
    for (auto _ : state) {
        ours.push_back(driverExchange(driver));
        plain.push_back(plainExchange(port, waitTime, buffer));
        state.SetIterationTime(ours.back().wallSeconds);
    }
    report(state, "driver", ours, waitTime / 1e3);
    report(state, "plain", plain, waitTime / 1e3);
    // Each of ours against the plain one right after it, which met the same load.
    std::vector<double> extra;
    for (size_t i = 1; i < ours.size(); ++i)
        extra.push_back((ours[i].wallSeconds - plain[i].wallSeconds) * 1e3);
    state.counters["driver_minus_plain_ms"] = median(extra);
}

BENCHMARK(BM_CollectFleet)->Iterations(5)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK(BM_TcpTransaction)
    ->ArgNames({"wait_ms"})
    ->Arg(50)
    ->Arg(200)
    ->Iterations(61)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
