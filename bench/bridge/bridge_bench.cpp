// Bridge costs. Latency: a display in a child process (its own DDS participant, loopback with
// unicast discovery) stamps the arrival of each change of block 2 that the source here publishes
// through its normal path; the change carries its send time on the monotonic clock both processes
// share. Volume: the source beside the real simulator link, flight management and scenery reader
// against simhost, stepped at 100 Hz, counting what it hands to DDS.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "plugins/bridge/bridge_display.h"
#include "plugins/bridge/bridge_source.h"
#include "plugins/bridge/database_codec.h"
#include "plugins/bridge/remote_database.h"
#include "tests/support/null_system.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "varnel/airport.h"
#include "varnel/airway.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/waypoint.h"

namespace {

// The number of timed changes the source sends, and the cap on how many latencies the display
// records and the parent accepts from the pipe.
constexpr int kChanges = 10000;

// CPU time of the calling thread only, so work done on other threads (DDS's own, for one) is left
// out when a single call is bracketed by two readings.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds on steady_clock. The source writes this into latitude as the send stamp and the display
// subtracts it on arrival, which is only meaningful because the forked child reads the same clock.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both sides get the same domain, a loopback peer and interface, and only the position block, so
// the latency run carries nothing else.
Bridge::BridgeSettings LoopbackSettings(Bridge::Role role, int domain) {
    Bridge::BridgeSettings settings;
    settings.role = role;
    settings.domain = domain;
    settings.peers = {"127.0.0.1"};
    settings.interfaceAddress = "127.0.0.1";
    settings.timeoutSeconds = 2.0;
    settings.blocks = {kDataPosition};
    return settings;
}

// GetData hands out a pointer to the member position, so the benchmark changes fields in place and
// the source reads them on its next step or publish. Any other id, or a null out, gets false.
class PositionSystem : public TestSupport::NullSystem {
public:
    bool GetData(int32_t id, void** out) override {
        if (id != kDataPosition || !out) return false;
        *out = &position;
        return true;
    }
    DataPosition position;
};

// Written by Record, polled by the display loop: count and finished are atomics so the loop can
// read them without touching the vector.
struct Arrivals {
    std::vector<double> latencies;
    std::atomic<size_t> count{0};
    std::atomic<bool> finished{false};
    double lastStamp = 0.0;
};

// onGround marks the phase (1 measured, 2 end) and latitude is the send stamp. For example, a
// stamp of 100.0005 read at 100.0007 records 0.0002 s. Payloads of the wrong size or another block
// are ignored.
void Record(const Bridge::BlockMessage& message, void* context) {
    if (message.id != kDataPosition || message.payload.size() != sizeof(DataPosition)) return;
    DataPosition position;
    std::memcpy(&position, message.payload.data(), sizeof position);
    auto* arrivals = static_cast<Arrivals*>(context);
    // Set before the filter below, so the end mark stops the loop even though it is never
    // measured.
    if (position.onGround == 2) arrivals->finished = true;
    // Warm-up values are not measured; neither is the latest value again on joining.
    if (position.onGround != 1 || position.latitude == arrivals->lastStamp) return;
    arrivals->lastStamp = position.latitude;
    // Stops recording at kChanges, so the vector never outgrows its reservation.
    if (arrivals->latencies.size() < static_cast<size_t>(kChanges)) {
        arrivals->latencies.push_back(Now() - position.latitude);
        arrivals->count = arrivals->latencies.size();
    }
}

// Child: a display that records arrivals and writes them to the pipe when it has them all.
[[noreturn]] void RunDisplay(int domain, int pipeOut) {
    // On the heap and declared outside the display's scope, so it is still alive after the display
    // is destroyed, when its results are written.
    auto arrivals = std::make_unique<Arrivals>();
    arrivals->latencies.reserve(kChanges);
    {
        Bridge::BridgeDisplay display;
        display.SetArrivalHook(Record, arrivals.get());
        // If Start fails, the loop is skipped and a count of zero is written, which the parent
        // reports as no arrivals.
        if (display.Start(LoopbackSettings(Bridge::Role::kDisplay, domain))) {
            // A bound of 120 s, so the child still exits if neither the full count nor the end
            // mark arrives.
            const double deadline = Now() + 120.0;
            while (Now() < deadline) {
                display.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (arrivals->count >= static_cast<size_t>(kChanges) || arrivals->finished) break;
            }
        }
        // Detaches the hook while the display still exists, before leaving the scope destroys it.
        display.SetArrivalHook(nullptr, nullptr);
    }
    // Pipe format: a uint32 count, then count doubles. The parent reads them in this order.
    uint32_t count = static_cast<uint32_t>(arrivals->latencies.size());
    ssize_t ignored = write(pipeOut, &count, sizeof count);
    ignored = write(pipeOut, arrivals->latencies.data(), count * sizeof(double));
    (void)ignored;
    // _exit skips atexit handlers and static destructors in this forked copy of the parent
    // process.
    _exit(0);
}

// read on a pipe may return fewer bytes than asked, so it loops. It returns false on end of file
// or error, for example when the child exits before writing everything.
bool ReadAll(int fd, void* target, size_t size) {
    uint8_t* bytes = static_cast<uint8_t*>(target);
    while (size > 0) {
        ssize_t got = read(fd, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void BM_BlockChangeLatency(benchmark::State& state) {
    // Derived from the pid so separate runs tend to use different domains. For example, pid 12345
    // gives 12345 % 200 + 1 = 146. The child inherits the same value.
    const int domain = 1 + static_cast<int>(getpid() % 200);
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        // Forked before the source exists, so the child's display sets up its own participant.
        // RunDisplay never returns, so the child never reaches the parent's code below.
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            RunDisplay(domain, fds[1]);
        }
        // With its write end closed here, a read returns end of file once the child exits, instead
        // of blocking.
        close(fds[1]);
        std::vector<double> latencies;
        {
            PositionSystem system;
            Bridge::BridgeSource source;
            if (!source.Start(&system, LoopbackSettings(Bridge::Role::kSource, domain))) {
                state.SkipWithError("DDS");
                // The child is already running, so it is killed and reaped before leaving.
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                return;
            }
            system.position.valid = 1;
            // Let discovery finish, then one change per millisecond (faster than any step rate,
            // slow enough that each is a change of its own).
            const double start = Now();
            // Steps with fresh stamps while onGround has not been set to 1, so Record ignores
            // these.
            while (Now() - start < 2.0) {
                system.position.latitude = Now();
                source.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // From here on each change is one that Record measures.
            system.position.onGround = 1;
            double publishCpu = 0.0;
            for (int i = 0; i < kChanges; ++i) {
                system.position.latitude = Now();
                // Only the publish call is timed, not the sleep or the stamp.
                const double cpu = ThreadCpuSeconds();
                source.PublishIfChanged(kDataPosition);
                publishCpu += ThreadCpuSeconds() - cpu;
                std::this_thread::sleep_for(std::chrono::microseconds(1000));
            }
            // For example, 0.05 s of CPU over 10000 changes gives 5 µs per change.
            state.counters["source_cpu_us_per_change"] = publishCpu * 1e6 / kChanges;
            // The end mark: a change the display does not measure. Keep-last history may have
            // replaced a few changes by later ones; those count as not arrived.
            system.position.onGround = 2;
            system.position.latitude = Now();
            source.PublishIfChanged(kDataPosition);
            uint32_t count = 0;
            // The bound rejects a corrupt count before resizing. A short read clears the vector,
            // which then ends in "no arrivals".
            if (ReadAll(fds[0], &count, sizeof count) && count <= static_cast<uint32_t>(kChanges)) {
                latencies.resize(count);
                if (!ReadAll(fds[0], latencies.data(), count * sizeof(double))) latencies.clear();
            }
        }
        close(fds[0]);
        // Reaps the child, which exits after writing its results.
        waitpid(child, nullptr, 0);
        if (latencies.empty()) {
            state.SkipWithError("no arrivals");
            return;
        }
        // Sorted so the percentiles are plain indices. For example, with 9800 values the median is
        // index 4900 and p99 is 9800 * 99 / 100 = 9702.
        std::sort(latencies.begin(), latencies.end());
        state.counters["changes_sent"] = kChanges;
        state.counters["changes_measured"] = static_cast<double>(latencies.size());
        state.counters["median_us"] = latencies[latencies.size() / 2] * 1e6;
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100] * 1e6;
        state.counters["max_us"] = latencies.back() * 1e6;
    }
}
// One iteration: each spawns a child and runs about 12 s of discovery and sending.
BENCHMARK(BM_BlockChangeLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlightDeckBytesAt100Hz(benchmark::State& state) {
    // A port of 0 means simhost did not come up.
    SimLinkTest::SimhostProcess simhost({"--airports", VARNEL_SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
    if (simhost.Port() == 0) {
        state.SkipWithError("simhost");
        return;
    }
    // A scratch folder holding copies of the plugins and navigation data, so the run does not
    // depend on installed files.
    TestSupport::TempFolder folder;
    const std::string sample = VARNEL_BUILD_DATA_DIR;
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::MakeFolders(folder / "navdata/LEVELD_PROC");
    TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, folder / "Plugins/Gleanix.so");
    TestSupport::CopyFile(VARNEL_KOV_PLUGIN, folder / "Plugins/KOV.so");
    TestSupport::CopyFile(VARNEL_ZEL_PLUGIN, folder / "Plugins/ZEL.so");
    for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
        TestSupport::CopyFile(sample + "/navdata/" + name, folder / ("navdata/" + std::string(name)));
    // Config text pointing the primary navigation data at the sample scenery and navDataPath at
    // the scratch copy.
    const std::string text = "class Settings\n{\n  navDataPathPrimary = \"" + sample +
                             "/scenery/\";\n  navDataPath = \"" + folder / "navdata/" + "\";\n}\n";
    // Cleared here and again at the end, so this configuration does not leak into other
    // benchmarks.
    Config::ClearRegistry();
    Config::Data data("Config.txt");
    data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    auto system = std::make_unique<System>();
    system->LoadPlugins(folder / "Plugins");

    Bridge::BridgeSettings settings = LoopbackSettings(Bridge::Role::kSource, 1 + static_cast<int>(getpid() % 200));
    // All default blocks instead of the position block alone.
    settings.blocks = Bridge::DefaultBlocks();
    Bridge::BridgeSource source;
    if (!source.Start(system.get(), settings)) {
        state.SkipWithError("DDS");
        return;
    }
    // Warm up until the simulator link delivers, then measure whole seconds of 100 Hz steps.
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        system->SimulationStep(0.01f);
        source.Step();
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    const int seconds = 5;
    for (auto _ : state) {
        // Counters are cumulative, so they are snapshotted and each result is a difference over
        // the window.
        const uint64_t bytes = source.BytesSent();
        const uint64_t database = source.BytesSentFor(kDataNavDatabase);
        const uint64_t samples = source.SamplesSent();
        std::map<int32_t, uint64_t> before;
        for (int32_t id : settings.blocks) before[id] = source.BytesSentFor(id);
        double bridgeCpu = 0.0;
        for (int i = 0; i < seconds * 100; ++i) {
            system->SimulationStep(0.01f);
            const double cpu = ThreadCpuSeconds();
            source.Step();
            // Only the bridge's Step is timed, not the simulation step.
            bridgeCpu += ThreadCpuSeconds() - cpu;
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        state.counters["bridge_cpu_us_per_step"] = bridgeCpu * 1e6 / (seconds * 100);
        for (int32_t id : settings.blocks) {
            const uint64_t sent = source.BytesSentFor(id) - before[id];
            // Blocks that sent nothing are left out, and so is the database, which is reported
            // separately.
            if (sent > 0 && id != kDataNavDatabase)
                state.counters["block_" + std::to_string(id) + "_bytes_per_s"] = static_cast<double>(sent) / seconds;
        }
        // The navigation database goes once, when loaded: its size is reported on its own.
        const uint64_t databaseNow = source.BytesSentFor(kDataNavDatabase);
        // Total bytes minus whatever the database sent in the window, per second. For example,
        // 600000 bytes, 100000 of them database, gives 100000 bytes/s.
        state.counters["bytes_per_s"] =
            static_cast<double>(source.BytesSent() - bytes - (databaseNow - database)) / seconds;
        // Cumulative since Start, not a difference, since the database is sent once.
        state.counters["database_bytes"] = static_cast<double>(databaseNow);
        state.counters["samples_per_s"] = static_cast<double>(source.SamplesSent() - samples) / seconds;
    }
    // The source is stopped before the plugins that feed it are unloaded.
    source.Stop();
    system->GetPlugins().Unload();
    Config::ClearRegistry();
}
BENCHMARK(BM_FlightDeckBytesAt100Hz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Block 1 of a database the size of a real one: encoded once on the source's simulation thread,
// decoded once on a display's.
void BM_DatabaseEncodeDecode(benchmark::State& state) {
    // A synthetic database: 250000 waypoints, 20000 airports of 4 runways and 10000 airways of 10
    // segments.
    Bridge::RemoteDatabase database;
    for (int i = 0; i < 250000; ++i) {
        auto* fix = new Waypoint();
        // Idents repeat every 100000, so names are not unique.
        fix->ident = "W" + std::to_string(i % 100000);
        // Latitudes span -90 to 89.9 and longitudes -180 to 179.9 in steps of 0.1.
        fix->latitude = (i % 1800) * 0.1 - 90.0;
        fix->longitude = (i % 3600) * 0.1 - 180.0;
        database.AddObject(fix);
    }
    for (int i = 0; i < 20000; ++i) {
        auto* airport = new Airport();
        airport->ident = "A" + std::to_string(i);
        airport->name = "AIRPORT " + std::to_string(i);
        for (int r = 0; r < 4; ++r) {
            auto* runway = new Runway();
            runway->ident = std::to_string(r + 1) + "L";
            airport->runways.push_back(runway);
        }
        database.AddObject(airport);
    }
    for (int i = 0; i < 10000; ++i) {
        auto* airway = new Airway();
        airway->name = "J" + std::to_string(i);
        // Airway i uses objects 10i to 10i+10, wrapping modulo 250000. For example, airway 3 links
        // 30 through 40.
        for (int s = 0; s < 10; ++s)
            airway->segments.push_back(new AirwaySegment{database.GetObjects()[(i * 10 + s) % 250000],
                                                         database.GetObjects()[(i * 10 + s + 1) % 250000], 0, 0, 0});
        database.AddAirway(airway);
    }
    double encodeCpu = 0.0, decodeCpu = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        Bridge::Bytes encoded;
        double cpu = ThreadCpuSeconds();
        Bridge::EncodeDatabase(database, encoded);
        encodeCpu += ThreadCpuSeconds() - cpu;
        cpu = ThreadCpuSeconds();
        std::unique_ptr<Bridge::RemoteDatabase> copy = Bridge::DecodeDatabase(encoded.data(), encoded.size());
        decodeCpu += ThreadCpuSeconds() - cpu;
        // A null result means the decoder refused its own encoding.
        if (!copy) state.SkipWithError("refused");
        bytes = encoded.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Averaged over the 3 iterations. bytes holds the last encoding's size.
    state.counters["encode_cpu_ms"] = encodeCpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["decode_cpu_ms"] = decodeCpu * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DatabaseEncodeDecode)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
