// zidave-web through real HTTP on this machine: the fleet page of 100 monitors with ten years
// of history each, a monitor's 30-day page, and 200 requests a second sustained, each beside
// a static response of the same server (our style sheet), so the figures show what the
// history and the page cost over the HTTP library itself.
#include "data/DateTime.h"
#include "data/EventCodes.h"
#include "history/ReadWriter.h"
#include "web/HtmlText.h"
#include "web/WebServer.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <thread>

namespace {

constexpr int Monitors = 100;
constexpr int Years = 10;

QString monitorName(int monitor) {
    return QStringLiteral("ПС %1").arg(monitor + 1, 3, 10, QLatin1Char('0'));
}

// One yearly read of a monitor: the year's daily values of four channels, two dips a month
// on each channel and an excursion a month on two of them, dated without a year as the
// device dates them.
history::ReadRecord yearlyRead(int monitor, QDate readDay) {
    history::ReadRecord read;
    read.device = monitorName(monitor);
    read.address = static_cast<uint8_t>(monitor % 250 + 1);
    read.readAt = encodeDateTime(readDay, QTime(2, 30));
    read.source = QStringLiteral("/dev/ttyUSB0");
    read.host = QStringLiteral("bench");
    for (int day = 365; day >= 1; --day) {
        const QDate date = readDay.addDays(-day);
        for (std::size_t channel = 0; channel < DailyListCount; ++channel)
            read.archive.Daily[channel].push_back(
                {encodeDate(date), 0.25, static_cast<uint16_t>(200 + (day + monitor) % 9), 0.75,
                 static_cast<uint16_t>(228 + (day * 7 + monitor) % 11)});
        if (day % 15 != 0)
            continue;
        const TDateTime stored = encodeDateTime(QDate(2000, date.month(), std::min(date.day(), 28)),
                                                QTime(10, day % 60));
        for (int channel = 0; channel < ChannelCount; ++channel)
            read.archive.Events[ListIndex(rkDips, channel)].push_back(
                {stored, ecOutOfTolerance, static_cast<uint16_t>(150 + day % 40)});
        if (day % 30 == 0)
            for (int channel = 0; channel < 2; ++channel) {
                auto& list = read.archive.Events[ListIndex(rkExcursions, channel)];
                list.push_back({stored, ecOutOfTolerance, 245});
                list.push_back({stored + 0.01, ecBackInTolerance, 240});
            }
    }
    return read;
}

// The history of the whole fleet, made once for all the benchmarks, and two servers over it:
// as installed, and one that works the fleet status out for every request.
enum class Serving { AsInstalled, FleetEveryRequest };

class Fleet {
public:
    static Fleet& instance() {
        static Fleet fleet;
        return fleet;
    }

    bool ready() const { return Problem.empty(); }
    const std::string& problem() const { return Problem; }
    std::unique_ptr<httplib::Client> client(Serving serving = Serving::AsInstalled) const {
        auto client = std::make_unique<httplib::Client>(
            "127.0.0.1", Servers[static_cast<std::size_t>(serving)].port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(30, 0);
        return client;
    }
    ~Fleet() {
        for (Served& served : Servers)
            if (served.server) {
                served.server->stop();
                served.thread.join();
            }
    }

private:
    struct Served {
        std::unique_ptr<web::WebServer> server;
        std::thread thread;
        int port = 0;
    };
    QTemporaryDir Dir;
    history::Location Where;
    web::Drawing Drawer;
    std::array<Served, 2> Servers;
    std::string Problem;

    Fleet() {
        Where.file = Dir.filePath(QStringLiteral("fleet.sqlite"));
        history::HistoryDatabase database;
        history::Status status = database.open(Where, history::HistoryDatabase::Mode::Write);
        const QDate today = QDate::currentDate();
        for (int monitor = 0; monitor < Monitors && status.ok(); ++monitor)
            for (int year = Years - 1; year >= 0 && status.ok(); --year)
                status = history::writeRead(database, yearlyRead(monitor, today.addYears(-year)));
        database.close();
        if (!status.ok()) {
            Problem = status.message.toStdString();
            return;
        }
        for (std::size_t i = 0; i < Servers.size(); ++i) {
            web::ServerSettings settings;
            settings.port = 0;
            settings.locale = QLocale(QStringLiteral("ru_RU"));
            if (static_cast<Serving>(i) == Serving::FleetEveryRequest)
                settings.fleetPeriod = std::chrono::milliseconds(0);
            Served& served = Servers[i];
            served.server =
                std::make_unique<web::WebServer>(web::HistoryAccess(Where), Drawer, settings);
            QString error;
            if (!served.server->bind(error)) {
                Problem = error.toStdString();
                served.server.reset();
                return;
            }
            served.port = served.server->port();
            served.thread = std::thread([&served] { served.server->run(); });
        }
    }
};

std::string monitorPath(int monitor) {
    const QDate today = QDate::currentDate();
    return "/monitor?name=" + web::urlComponent(monitorName(monitor)).toStdString() +
           "&from=" + today.addDays(-29).toString(Qt::ISODate).toStdString() +
           "&to=" + today.toString(Qt::ISODate).toStdString();
}

void get(benchmark::State& state, const std::function<std::string(int)>& path,
         Serving serving = Serving::AsInstalled) {
    Fleet& fleet = Fleet::instance();
    if (!fleet.ready()) {
        state.SkipWithError(fleet.problem().c_str());
        return;
    }
    auto client = fleet.client(serving);
    std::size_t bytes = 0;
    int i = 0;
    for (auto _ : state) {
        const auto response = client->Get(path(i++));
        if (!response || response->status != 200) {
            state.SkipWithError("a request failed");
            return;
        }
        bytes += response->body.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// The server's time for the fleet status itself: worked out for every request.
void BM_FleetPage(benchmark::State& state) {
    get(
        state, [](int) { return std::string("/"); }, Serving::FleetEveryRequest);
}
BENCHMARK(BM_FleetPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_MonitorPage30Days(benchmark::State& state) {
    get(state, [](int i) { return monitorPath(i % Monitors); });
}
BENCHMARK(BM_MonitorPage30Days)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The peer: the same server and connection, a response that touches no history.
void BM_StaticResponsePeer(benchmark::State& state) {
    get(state, [](int) { return std::string("/static/zidave.css"); });
}
BENCHMARK(BM_StaticResponsePeer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Four clients at 50 requests a second each, for five seconds: monitors' 30-day pages (arg 0),
// the static peer (arg 1), the fleet API as installed (arg 2), or the fleet API worked out for
// every request (arg 3). The counters give the rate reached, the failed requests and the
// slowest answer.
void BM_Sustained200PerSecond(benchmark::State& state) {
    Fleet& fleet = Fleet::instance();
    if (!fleet.ready()) {
        state.SkipWithError(fleet.problem().c_str());
        return;
    }
    constexpr int Clients = 4;
    constexpr int PerClientPerSecond = 50;
    constexpr int Seconds = 5;
    const int kind = static_cast<int>(state.range(0));
    const auto path = [kind](int i, int c) {
        return kind == 0   ? monitorPath((i + c * 25) % Monitors)
               : kind == 1 ? std::string("/static/zidave.css")
                           : std::string("/api/fleet");
    };
    const Serving serving = kind == 3 ? Serving::FleetEveryRequest : Serving::AsInstalled;
    std::atomic<int> errors{0}, answered{0};
    std::atomic<long> slowestUs{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < Clients; ++c)
            clients.emplace_back([&, c] {
                auto client = fleet.client(serving);
                for (int i = 0; i < PerClientPerSecond * Seconds; ++i) {
                    std::this_thread::sleep_until(
                        start +
                        std::chrono::microseconds(1000000 * i / PerClientPerSecond + c * 5000));
                    const auto sent = std::chrono::steady_clock::now();
                    const auto response = client->Get(path(i, c));
                    const long us = std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - sent)
                                        .count();
                    long seen = slowestUs.load();
                    while (us > seen && !slowestUs.compare_exchange_weak(seen, us)) {
                    }
                    if (!response || response->status != 200)
                        ++errors;
                    else
                        ++answered;
                }
            });
        for (std::thread& client : clients)
            client.join();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["requests_per_s"] = answered.load() / seconds;
    }
    state.counters["errors"] = errors.load();
    state.counters["slowest_ms"] = slowestUs.load() / 1000.0;
}
BENCHMARK(BM_Sustained200PerSecond)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("kind")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
