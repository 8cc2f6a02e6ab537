// Benchmarks of the simulator link. "frames_per_second" divided by 60 is how many times faster than
// real time simhost runs at its default 60 Hz with one client asking for every variable, changed
// and tagged, every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "simhost/client_session.h"
#include "simhost/server.h"
#include "shared/debug/debug.h"
#include "simhost/sim_variables.h"
#include "simconnect/simconnect.h"
#include "simhost/simulation.h"
#include "simconnect/src/client_connection.h"
#include "tests/support/flooding_simulator.h"

namespace {

/// Frames for one client session: open, then every variable in definitions 1 (numbers) and 2
/// (texts), requested per frame with the given flags.
std::vector<SimProtocol::Frame> FullTableRequests(uint32_t flags) {
    std::vector<SimProtocol::Frame> frames;
    auto add = [&](SimProtocol::Writer& w) {
        SimProtocol::FrameDecoder d(false);
        const std::vector<uint8_t>& bytes = w.Finish();
        d.Feed(bytes.data(), bytes.size());
        SimProtocol::Frame f;
        d.Next(f);
        frames.push_back(f);
    };
    SimProtocol::Writer open(SimProtocol::kOpen, 1);
    open.Text("bench");
    add(open);
    uint32_t datum = 0;
    for (const std::string& name : SimHost::VariableNames()) {
        const SimHost::SimVariable* v = SimHost::FindVariable(name);
        SimProtocol::Writer w(SimProtocol::kAddToDataDefinition, 2);
        w.U32(v->text ? 2 : 1);
        w.Text(name);
        w.Text(v->unit);
        w.U32(v->text ? SIMCONNECT_DATATYPE_STRING128 : SIMCONNECT_DATATYPE_FLOAT32);
        w.F32(0.0f);
        w.U32(datum++);
        add(w);
    }
    for (uint32_t def : {1u, 2u}) {
        SimProtocol::Writer w(SimProtocol::kRequestDataOnSimObject, 3);
        for (uint32_t v : {def, def, 0u, static_cast<uint32_t>(SIMCONNECT_PERIOD_SIM_FRAME), flags, 0u, 0u, 0u}) {
            w.U32(v);
        }
        add(w);
    }
    return frames;
}

/// A flight where most variables change every frame: climbing, turning, spooling.
void StartMoving(SimHost::Simulation& sim) {
    sim.PerformEvent("AUTO_THROTTLE_TO_GA", 0);
    for (int i = 0; i < 60 * 40; ++i) sim.Step(1.0 / 60.0);  // rolling fast
    sim.Aircraft().elevator = 0.5;
    for (int i = 0; i < 60 * 15; ++i) sim.Step(1.0 / 60.0);
    sim.Aircraft().elevator = 0.0;
    sim.PerformEvent("HEADING_BUG_SET", 270);
    sim.PerformEvent("AP_HDG_HOLD_ON", 0);
    sim.PerformEvent("AP_VS_HOLD", 0);
    sim.PerformEvent("AP_VS_VAR_SET_ENGLISH", 1500);
    sim.PerformEvent("AP_MASTER", 0);
}

void BM_SimulationStep(benchmark::State& state) {
    SilenceLog();
    SimHost::Simulation sim(SimHost::SimulationOptions{});
    StartMoving(sim);
    for (auto _ : state) sim.Step(1.0 / 60.0);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulationStep);

/// Argument 0: changed and tagged (what the simulator link asks for); 1: tagged without the
/// changed flag, so every variable is encoded and sent every frame (the worst case).
void BM_FrameWithFullTable(benchmark::State& state) {
    SilenceLog();
    SimHost::Simulation sim(SimHost::SimulationOptions{});
    StartMoving(sim);
    SimHost::ClientSession session(1, sim, 60.0, false);
    std::string error;
    uint32_t flags = SIMCONNECT_DATA_REQUEST_FLAG_TAGGED | (state.range(0) == 0 ? SIMCONNECT_DATA_REQUEST_FLAG_CHANGED : 0u);
    for (const SimProtocol::Frame& f : FullTableRequests(flags)) session.Handle(f, error);
    size_t bytes = 0;
    for (auto _ : state) {
        sim.Step(1.0 / 60.0);
        session.AfterFrame();
        bytes += session.Outbox().size();
        session.Outbox().clear();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["variables"] = static_cast<double>(SimHost::VariableNames().size());
}
BENCHMARK(BM_FrameWithFullTable)->Arg(0)->Arg(1);

void BM_ClientDecodeFullTableFrame(benchmark::State& state) {
    SilenceLog();
    SimHost::Simulation sim(SimHost::SimulationOptions{});
    SimHost::ClientSession session(1, sim, 60.0, false);
    std::string error;
    for (const SimProtocol::Frame& f : FullTableRequests(SIMCONNECT_DATA_REQUEST_FLAG_TAGGED)) session.Handle(f, error);
    session.Outbox().clear();
    session.AfterFrame();  // the first reply lists every variable
    std::vector<uint8_t> bytes = session.Outbox();
    std::vector<uint8_t> record;
    for (auto _ : state) {
        SimProtocol::FrameDecoder decoder(true);
        decoder.Feed(bytes.data(), bytes.size());
        SimProtocol::Frame frame;
        while (decoder.Next(frame)) SimConnectClient::BuildRecord(frame, record, error);
        benchmark::DoNotOptimize(record.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ClientDecodeFullTableFrame);

/// The whole loop over loopback: simhost's server in a thread as fast as the client reads, the
/// client dispatching every frame's changed variables. One iteration is one or more frames received.
void BM_LoopbackFullTable(benchmark::State& state) {
    SilenceLog();
    SimHost::Simulation sim(SimHost::SimulationOptions{});
    StartMoving(sim);
    SimHost::ServerOptions options;
    options.port = 0;
    options.timeScale = 0.0;
    SimHost::Server server(options, sim);
    if (!server.Start()) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::thread serving([&] { server.Run(); });
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    HANDLE h = nullptr;
    if (SimConnect_Open(&h, "bench", nullptr, 0, nullptr, 0) < 0) {
        server.Stop();
        serving.join();
        state.SkipWithError("cannot open");
        return;
    }
    DWORD datum = 0;
    for (const std::string& name : SimHost::VariableNames()) {
        const SimHost::SimVariable* v = SimHost::FindVariable(name);
        SimConnect_AddToDataDefinition(h, v->text ? 2 : 1, name.c_str(), v->unit.c_str(),
                                       v->text ? SIMCONNECT_DATATYPE_STRING128 : SIMCONNECT_DATATYPE_FLOAT32, 0, datum++);
    }
    for (DWORD def : {1u, 2u}) {
        SimConnect_RequestDataOnSimObject(h, def, def, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SIM_FRAME,
                                          SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED);
    }
    struct Count {
        uint64_t frames = 0;
        uint64_t pairs = 0;
    } count;
    auto proc = [](SIMCONNECT_RECV* data, DWORD, void* context) {
        auto* c = static_cast<Count*>(context);
        if (data->dwID == SIMCONNECT_RECV_ID_SIMOBJECT_DATA &&
            static_cast<SIMCONNECT_RECV_SIMOBJECT_DATA*>(data)->dwRequestID == 1) {
            ++c->frames;
            c->pairs += static_cast<SIMCONNECT_RECV_SIMOBJECT_DATA*>(data)->dwDefineCount;
        }
    };
    uint64_t firstFrame = count.frames;
    for (auto _ : state) {
        uint64_t wanted = count.frames + 1;
        while (count.frames < wanted) {
            if (SimConnect_CallDispatch(h, proc, &count) < 0) {
                state.SkipWithError("link lost");
                break;
            }
            // Leave the core to simhost's thread while nothing has arrived.
            if (count.frames < wanted) std::this_thread::yield();
        }
    }
    // One dispatch may deliver several frames: count frames, not iterations.
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(count.frames - firstFrame), benchmark::Counter::kIsRate);
    state.counters["changed_per_frame"] = count.frames ? static_cast<double>(count.pairs) / count.frames : 0.0;
    SimConnect_Close(h);
    server.Stop();
    serving.join();
}
BENCHMARK(BM_LoopbackFullTable)->UseRealTime();

/// The process's resident memory, kilobytes (VmRSS), or 0 where /proc is missing.
double ResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
    }
    std::fclose(f);
    return kb;
}

/// A simulator sending valid 1 KiB frames as fast as the socket takes them; one iteration is one
/// dispatch call. "most_buffered_bytes" is the largest backlog the client held while delivering,
/// "rss_growth_kb" how much the process grew over the whole run: both stay flat however long the
/// flood lasts.
void BM_FloodedDispatch(benchmark::State& state) {
    SilenceLog();
    SimLinkTest::FloodingSimulator flood(1024);
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(flood.Port())).c_str(), 1);
    HANDLE h = nullptr;
    if (SimConnect_Open(&h, "bench", nullptr, 0, nullptr, 0) < 0) {
        state.SkipWithError("cannot open");
        return;
    }
    flood.WaitUntilBacklogged();
    struct Seen {
        SimConnectClient::Connection* link;
        uint64_t frames = 0;
        size_t mostBuffered = 0;
    } seen{static_cast<SimConnectClient::Connection*>(h)};
    auto proc = [](SIMCONNECT_RECV*, DWORD, void* context) {
        auto* s = static_cast<Seen*>(context);
        ++s->frames;
        s->mostBuffered = std::max(s->mostBuffered, s->link->BufferedBytes());
    };
    double startKb = ResidentKb();
    for (auto _ : state) {
        if (SimConnect_CallDispatch(h, proc, &seen) < 0) {
            state.SkipWithError("link lost");
            break;
        }
    }
    state.counters["rss_growth_kb"] = ResidentKb() - startKb;
    state.counters["most_buffered_bytes"] = static_cast<double>(seen.mostBuffered);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(seen.frames), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(seen.frames * flood.FrameBytes()));
    SimConnect_Close(h);
}
BENCHMARK(BM_FloodedDispatch)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
