// The instructor server under load on loopback: command requests answered per second (one client,
// then eight at once), the slowest reply while 50 clients hold connections open without sending,
// the time a changed CDU screen takes to reach a browser's stream, and the request and weather
// parsers on their own.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/tav/http_request.h"
#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "plugins/tav/tav.h"
#include "tests/tav/tav_test_support.h"
#include "varnel/data_ids.h"
#include "plugins/tav/weather_report.h"
#include "plugins/tav/web_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// One station with a small database behind a server on a free port, shared by every benchmark.
struct Station {
    Station() {
        SilenceLog();
        Airport* airport = database.AddAirport("LPPT", "Lisboa", 38.78, -9.13);
        database.AddRunway(airport, "03", 38.76, -9.14, 21.0f);
        database.AddParking(airport, "G12", "Gate 12", 38.77, -9.13, 135.0f);
        bus.Provide(kDataNavDatabase, &database);
        if (!server.Start()) std::abort();
        tav.DecodeRequest("command=getAptInfo&value=LPPT");
        tav.BuildResponse();
    }
    TavTest::FakeBus bus;
    TavTest::FakeDatabase database;
    Tav::TAV tav{&bus};
    Tav::WebServer server{0, &tav};
};

Station& TheStation() {
    static Station station;
    return station;
}

int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One command request, connection to close; false if no reply came.
bool Request(int port, const char* query) {
    TavTest::HttpReply reply = TavTest::Get(port, std::string("/?") + query);
    return reply.received;
}

const char* kQuery = "command=getRwyParkList";

// Each client sends kPerClient requests one after the other, a new connection each; the items
// are requests, so items/s is commands per second.
constexpr int kPerClient = 50;

double RunClients(int port, int clients, std::vector<double>* times) {
    std::vector<std::thread> threads;
    std::vector<std::vector<double>> each(static_cast<size_t>(clients));
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            for (int i = 0; i < kPerClient; ++i) {
                auto start = Clock::now();
                if (!Request(port, kQuery)) std::abort();
                each[static_cast<size_t>(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (auto& t : threads) t.join();
    double slowest = 0.0;
    for (const auto& list : each) {
        for (double t : list) slowest = std::max(slowest, t);
        if (times) times->insert(times->end(), list.begin(), list.end());
    }
    return slowest;
}

// CPU time of the whole process (server and clients together), microseconds.
double ProcessCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void BM_CommandRequests(benchmark::State& state) {
    int port = TheStation().server.BoundPort();
    int clients = static_cast<int>(state.range(0));
    double slowest = 0.0;
    double cpuStart = ProcessCpuUs();
    for (auto _ : state) slowest = std::max(slowest, RunClients(port, clients, nullptr));
    const double commands = static_cast<double>(state.iterations() * clients * kPerClient);
    state.SetItemsProcessed(state.iterations() * clients * kPerClient);
    state.counters["slowest_ms"] = slowest;
    state.counters["process_cpu_us_per_command"] = (ProcessCpuUs() - cpuStart) / commands;
}
BENCHMARK(BM_CommandRequests)->Arg(1)->Arg(8)->UseRealTime();

// 50 connections that never send stay open while 8 clients send commands.
void BM_CommandRequestsBesideFiftyIdle(benchmark::State& state) {
    int port = TheStation().server.BoundPort();
    std::vector<int> idle;
    for (int i = 0; i < 50; ++i) idle.push_back(Connect(port));
    std::vector<double> times;
    for (auto _ : state) RunClients(port, 8, &times);
    for (int fd : idle) close(fd);
    std::sort(times.begin(), times.end());
    state.SetItemsProcessed(static_cast<int64_t>(times.size()));
    state.counters["slowest_ms"] = times.empty() ? 0.0 : times.back();
    state.counters["p99_ms"] = times.empty() ? 0.0 : times[times.size() * 99 / 100];
    state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
}
BENCHMARK(BM_CommandRequestsBesideFiftyIdle)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// A screen that changes when told to, for the stream benchmark.
class ChangingUnits : public Tav::CduLink {
public:
    bool ReadScreen(int, DataPEX* out) override {
        std::lock_guard<std::mutex> hold(lock);
        out->titleLine.text = title;
        return true;
    }
    bool PressKey(int, int32_t) override { return true; }
    void Set(const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        title = text;
    }

private:
    std::mutex lock;
    std::string title = "START";
};

// From a changed screen to its event at a browser's stream: the time a screen change takes to
// reach the browser, less the browser's own drawing.
void BM_ScreenChangeToStream(benchmark::State& state) {
    ChangingUnits units;
    Tav::WebServer server(0, &TheStation().tav, Tav::WebServerSettings{}, &units);
    if (!server.Start()) std::abort();
    int fd = Connect(server.BoundPort());
    const char request[] = "GET /cdu/events HTTP/1.1\r\n\r\n";
    if (send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL) < 0) std::abort();
    std::string seen;
    auto waitFor = [&](const std::string& text) {
        char chunk[4096];
        while (seen.find(text) == std::string::npos) {
            ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
            if (got <= 0) std::abort();
            seen.append(chunk, static_cast<size_t>(got));
        }
        seen.clear();
    };
    waitFor("START");
    std::vector<double> times;
    int n = 0;
    for (auto _ : state) {
        std::string title = "T" + std::to_string(++n);
        auto start = Clock::now();
        units.Set(title);
        waitFor("\"" + title + "\"");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    close(fd);
    server.Stop();
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["slowest_ms"] = times.back();
}
BENCHMARK(BM_ScreenChangeToStream)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ParseRequestLine(benchmark::State& state) {
    std::string request =
        "GET /?command=setWeather&value=10_270_5_2000_5000_15_lightRain_light_none_none HTTP/1.1\r\nHost: x\r\n\r\n";
    for (auto _ : state) {
        Tav::RequestLine line = Tav::ParseRequestLine(request.data(), request.size());
        std::string command, value;
        benchmark::DoNotOptimize(Tav::DecodeQuery(line.path.substr(2), &command, &value));
        benchmark::DoNotOptimize(Tav::SplitFields(value));
    }
}
BENCHMARK(BM_ParseRequestLine);

void BM_WeatherRoundTrip(benchmark::State& state) {
    Tav::WeatherReport report;
    report.windSpeed = 10;
    report.windDirection = 270;
    report.visibility = 9260;
    report.cloudBase = 2000;
    report.cloudCeiling = 5000;
    report.precipitation = 1;
    for (auto _ : state) {
        std::string text = Tav::BuildObservation(report);
        Tav::WeatherReport read;
        benchmark::DoNotOptimize(Tav::ReadObservation(text, &read));
    }
}
BENCHMARK(BM_WeatherRoundTrip);

}  // namespace

BENCHMARK_MAIN();
