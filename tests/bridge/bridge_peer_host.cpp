// A host in its own process for the bridge tests: reads Config.txt of the folder given, loads the
// plug-ins of its Plugins folder and steps at 100 Hz until SIGTERM (or SIGKILL) ends it.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/support/temp_folder.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    std::signal(SIGTERM, RequestStop);
    const std::string folder = argv[1];
    const std::string text = TestSupport::ReadTextFile(folder + "/Config.txt");
    Config::Data data("Config.txt");
    if (data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()) != Config::kLoadOk) return 3;
    auto system = std::make_unique<System>();
    system->LoadPlugins(folder + "/Plugins");
    std::printf("ready\n");
    std::fflush(stdout);
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested) {
        system->SimulationStep(0.01f);
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
    }
    system->GetPlugins().Unload();
    return 0;
}
