// What the hardware panels cost the simulation step, over real pseudo-terminals: the idle step
// with a device that reads, and the longest step while the device stalls (never reads) or
// vanishes. Per step: "max_us" the longest wall time seen (preemption on a loaded machine
// included), "p999_us" the 99.9th percentile, "max_cpu_us" the longest on-CPU time, and
// "waits" the voluntary context switches of the stepping thread (a step that waited on the line
// would show here; preemption does not). The context carries the load average.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugins/mavrel/mavrel_device.h"
#include "plugins/pex_hw/pex_device.h"
#include "shared/debug/debug.h"
#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the device end as fast as it fills, on a thread of its own.
class Drain {
public:
    // thread is declared after fd and stop, so both are set before Run starts on the new thread.
    explicit Drain(int fd) : fd(fd), thread([this] { Run(); }) {}
    ~Drain() {
        // Run polls with a 5 ms timeout, so the join waits about that long at most after stop is
        // set.
        stop = true;
        thread.join();
    }

private:
    void Run() {
        char buffer[4096];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                // A read that returns zero or an error sleeps 1 ms, so a closed or failing end
                // does not spin the thread.
                if (read(fd, buffer, sizeof(buffer)) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    int fd;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// A running mode control panel with a simulated clock.
struct Mcp {
    // Points the fake bus's port setting at the pseudo-terminal, and offers valid altitude and
    // airspeed blocks with a speed range of 150 to 340.
    explicit Mcp(SerialTest::PtyPeer& peer) {
        bus.SetPortText("mcpComPort", peer.Path());
        bus.offerAltitude = true;
        bus.altitude.valid = 1;
        bus.offerAirspeed = true;
        bus.airspeed.valid = 1;
        bus.airspeed.minimumSpeed = 150;
        bus.airspeed.maximumSpeed = 340;
        // The device's clock reads nowMs in seconds. It is moved to 6000 ms before the first Step,
        // so that step sees 6.0 s.
        device = std::make_unique<Mavrel::MavrelDevice>(&bus, [this] { return nowMs / 1000.0; });
        nowMs += 6000;
        device->Step();
    }
    void Step() {
        // Each step moves the clock on 10 ms, so after n steps it reads 6 + 0.01n s.
        nowMs += 10;
        device->Step();
    }
    // bus is declared before device, so the device is destroyed before the bus it was given.
    SerialTest::FakeBus bus;
    int64_t nowMs = 0;
    std::unique_ptr<Mavrel::MavrelDevice> device;
};

struct Cdu {
    explicit Cdu(SerialTest::PtyPeer& peer) {
        bus.SetPortText("pexComPort", peer.Path());
        DataPEX& screen = bus.screens[0];
        screen.titleLine.text = "RTE 1";
        for (int i = 0; i < 12; ++i) {
            screen.lines[i].label = "LABEL " + std::to_string(i);
            screen.lines[i].text = "TEXT OF LINE " + std::to_string(i);
        }
        // One step at construction, so the timed steps start after the device's first step.
        device = std::make_unique<PexHw::PEXDevice>(&bus, 0);
        device->Step();
    }
    SerialTest::FakeBus bus;
    std::unique_ptr<PexHw::PEXDevice> device;
};

// For example, 1 s and 250000 ns give 1000250 µs.
double ThreadCpuMicros() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

long VoluntarySwitches() {
    rusage usage;
    // RUSAGE_THREAD counts only the calling thread, so a Drain thread's switches are not included.
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Wall and CPU time of each step, summed up into the benchmark's counters.
class StepTimes {
public:
    // Reserves room for 1,048,576 samples. Steps past that still update longest and longestCpu but
    // are left out of the percentile.
    StepTimes() : switchesAtStart(VoluntarySwitches()) { wall.reserve(1 << 20); }
    template <typename Step>
    void Time(Step&& step) {
        double cpuStart = ThreadCpuMicros();
        Clock::time_point start = Clock::now();
        step();
        double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        longestCpu = std::max(longestCpu, ThreadCpuMicros() - cpuStart);
        // Never grows past the reserve, so no reallocation falls between timed steps.
        if (wall.size() < wall.capacity()) wall.push_back(us);
        longest = std::max(longest, us);
    }
    /// Voluntary switches outside the steps (pauses between iterations) are not the steps'.
    void Exclude(long switches) { excluded += switches; }
    void Report(benchmark::State& state) {
        std::sort(wall.begin(), wall.end());
        state.counters["max_us"] = longest;
        // With 5000 samples, the index is 4995, the 4996th smallest.
        state.counters["p999_us"] = wall.empty() ? 0 : wall[wall.size() * 999 / 1000];
        state.counters["max_cpu_us"] = longestCpu;
        // Counts the switches since construction, less those passed to Exclude.
        state.counters["waits"] = static_cast<double>(VoluntarySwitches() - switchesAtStart - excluded);
    }

private:
    std::vector<double> wall;
    double longest = 0;
    double longestCpu = 0;
    long switchesAtStart;
    long excluded = 0;
};

void BM_MavrelIdleStep(benchmark::State& state) {
    SerialTest::PtyPeer peer;
    Mcp mcp(peer);
    Drain drain(peer.MasterFd());
    StepTimes times;
    for (auto _ : state) times.Time([&] { mcp.Step(); });
    times.Report(state);
}
BENCHMARK(BM_MavrelIdleStep)->MinTime(1.0);

void BM_MavrelStalledPeer(benchmark::State& state) {
    // Nothing reads the master end. Heading and LNAV change every step, so each step has new
    // values for the device.
    SerialTest::PtyPeer peer;  // never read
    Mcp mcp(peer);
    StepTimes times;
    int i = 0;
    for (auto _ : state) {
        mcp.bus.mcp.heading = static_cast<float>(++i % 360);
        mcp.bus.mcp.lnav = static_cast<uint8_t>(i & 1);
        times.Time([&] { mcp.Step(); });
    }
    times.Report(state);
    state.counters["dropped"] = static_cast<double>(mcp.device->Port().DroppedMessages());
}
BENCHMARK(BM_MavrelStalledPeer)->MinTime(1.0);

void BM_MavrelVanishedPeer(benchmark::State& state) {
    StepTimes times;
    for (auto _ : state) {
        // The switch count brackets each paused section, pause and resume included, and Exclude
        // takes it away from "waits".
        long before = VoluntarySwitches();
        state.PauseTiming();
        auto peer = std::make_unique<SerialTest::PtyPeer>();
        auto mcp = std::make_unique<Mcp>(*peer);
        // Input is written and then the peer is closed, so the two timed steps meet a peer that
        // has gone with input still waiting.
        peer->Send("K025K026");
        peer->Close();
        state.ResumeTiming();
        times.Exclude(VoluntarySwitches() - before);
        times.Time([&] {
            mcp->Step();
            mcp->Step();
        });
        before = VoluntarySwitches();
        state.PauseTiming();
        // The Mcp is reset before the peer, the reverse of the order they were built in.
        mcp.reset();
        peer.reset();
        state.ResumeTiming();
        times.Exclude(VoluntarySwitches() - before);
    }
    times.Report(state);
}
// A fixed count, since each iteration builds a new pseudo-terminal and a new device.
BENCHMARK(BM_MavrelVanishedPeer)->Iterations(300);

void BM_PexHwIdleStep(benchmark::State& state) {
    SerialTest::PtyPeer peer;
    Cdu cdu(peer);
    Drain drain(peer.MasterFd());
    StepTimes times;
    for (auto _ : state) times.Time([&] { cdu.device->Step(); });
    times.Report(state);
}
BENCHMARK(BM_PexHwIdleStep)->MinTime(1.0);

void BM_PexHwStalledPeer(benchmark::State& state) {
    SerialTest::PtyPeer peer;  // never read
    Cdu cdu(peer);
    StepTimes times;
    int i = 0;
    for (auto _ : state) {
        ++i;
        // Twelve lines and the scratchpad change every step.
        for (int line = 0; line < 12; ++line) cdu.bus.screens[0].lines[line].text = std::to_string(i + line);
        cdu.bus.screens[0].scratchpad = std::to_string(i);
        times.Time([&] { cdu.device->Step(); });
    }
    times.Report(state);
    state.counters["dropped"] = static_cast<double>(cdu.device->Port().DroppedMessages());
}
BENCHMARK(BM_PexHwStalledPeer)->MinTime(1.0);

void BM_PexHwVanishedPeer(benchmark::State& state) {
    StepTimes times;
    for (auto _ : state) {
        long before = VoluntarySwitches();
        state.PauseTiming();
        auto peer = std::make_unique<SerialTest::PtyPeer>();
        auto cdu = std::make_unique<Cdu>(*peer);
        peer->Close();
        // Changed after the close, so the timed steps have new screen text while the peer is gone.
        cdu->bus.screens[0].scratchpad = "GONE";
        state.ResumeTiming();
        times.Exclude(VoluntarySwitches() - before);
        times.Time([&] {
            cdu->device->Step();
            cdu->device->Step();
        });
        before = VoluntarySwitches();
        state.PauseTiming();
        cdu.reset();
        peer.reset();
        state.ResumeTiming();
        times.Exclude(VoluntarySwitches() - before);
    }
    times.Report(state);
}
BENCHMARK(BM_PexHwVanishedPeer)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    SilenceLog();
    // Reads the first line of /proc/loadavg into the context before the runs, and again for stderr
    // at the end, so the load is seen at both ends.
    std::ifstream loadavg("/proc/loadavg");
    std::string load;
    std::getline(loadavg, load);
    benchmark::AddCustomContext("loadavg_at_start", load);
    benchmark::Initialize(&argc, argv);
    // Exits with 1 on any flag the library did not recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::ifstream again("/proc/loadavg");
    std::getline(again, load);
    std::fprintf(stderr, "loadavg at end: %s\n", load.c_str());
    return 0;
}
