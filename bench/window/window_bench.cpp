// CPU per frame of the shipped flight-deck window (Config.txt as shipped: one 1920x1080 window
// with every display type, no plug-in drawing) on a private Xvfb with Mesa llvmpipe: the cost of
// an empty flight deck before any display adds its own. Each iteration is one second of the
// running program; cpu_ms_per_frame is process CPU time (render, simulation and rasteriser
// threads) over the frames drawn in it. "multisample = 4" is the window as it was before
// software renderers went without multisampling.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "host/window/window.h"
#include "shared/debug/debug.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_server.h"

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void RunShippedWindow(benchmark::State& state, const std::string& extraSetting) {
    TestSupport::TempHome home;
    TestSupport::TempFolder work;
    std::string text = TestSupport::ReadTextFile(VARNEL_SHIPPED_CONFIG);
    text.insert(text.find("  vSync"), extraSetting);
    TestSupport::WriteTextFile(work / "Config.txt", text);
    TestSupport::MakeFolders(work / "Plugins");
    Config::ClearRegistry();
    System system;
    system.shippedConfigPath = work / "Config.txt";
    system.pluginFolder = work / "Plugins";
    if (!system.Initialize() || system.Windows().empty()) {
        state.SkipWithError("no window");
        return;
    }
    std::thread loop([&] { system.Run(); });
    // Shader compilation and the first frames stay out.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double cpuPerFrame = 0.0, fps = 0.0;
    for (auto _ : state) {
        uint64_t frames = system.Windows().front()->FramesDrawn();
        double cpu = ProcessCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double drawn = static_cast<double>(system.Windows().front()->FramesDrawn() - frames);
        state.SetIterationTime(seconds);
        if (drawn > 0) cpuPerFrame += (ProcessCpuSeconds() - cpu) * 1000.0 / drawn;
        fps += drawn / seconds;
    }
    system.RequestStop();
    loop.join();
    system.Shutdown();
    Config::ClearRegistry();
    state.counters["cpu_ms_per_frame"] = cpuPerFrame / state.iterations();
    state.counters["fps"] = fps / state.iterations();
}

void BM_ShippedWindow(benchmark::State& state) { RunShippedWindow(state, ""); }
BENCHMARK(BM_ShippedWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);

void BM_ShippedWindowMultisampled(benchmark::State& state) { RunShippedWindow(state, "  multisample = 4;\n"); }
BENCHMARK(BM_ShippedWindowMultisampled)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    TestSupport::XvfbServer server(1920, 1080);
    if (!server.Running()) {
        std::fprintf(stderr, "window_bench: no Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    SilenceLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
