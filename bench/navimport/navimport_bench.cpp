// The importer on a generated world-size data set (12 000 navaids, 120 000 fixes, 7 000
// airways, 30 000 airports, gzip-compressed): the conversion in a child process of its own,
// so its wall time, CPU time and peak resident memory are its alone; then the suite's loaders
// (scenery reader and text loader) on what it wrote.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/navimport/world_source.h"
#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "tools/navimport/importer.h"

namespace {

// Temporary tree for the generated source and the importer's output. The source is written once on
// construction, and the whole tree is removed on destruction.
struct World {
    std::string root;
    std::string source;
    std::string output;
    World() {
        char pattern[] = "/tmp/navimport-bench-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, hence the writable array.
        root = mkdtemp(pattern);
        source = root + "/source";
        output = root + "/output";
        WorldSource::Write(source);
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// A function-local static, so the data set is generated on first use, outside any timed loop,
// shared by both benchmarks and removed at exit.
World& TheWorld() {
    static World world;
    return world;
}

// The one-minute load from /proc/loadavg, or 0 when the file cannot be read or parsed.
double LoadAverage() {
    double one = 0.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = 0.0;
        std::fclose(f);
    }
    return one;
}

void BM_ConvertWorld(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Running the conversion in a child means the rusage from wait4 covers the conversion
        // alone, not this process's own CPU time or peak memory.
        pid_t child = fork();
        if (child == 0) {
            NavImport::Importer importer;
            std::string error;
            // _exit skips static destructors, so the child never runs ~World and never deletes the
            // tree the parent still uses.
            _exit(importer.Run(world.source, world.output, &error) ? 0 : 1);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The manual time is the wall time from before fork to after wait4.
        state.SetIterationTime(wall);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("conversion failed");
        double cpu =
            usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
        state.counters["wall_s"] = wall;
        state.counters["cpu_s"] = cpu;
        // ru_maxrss is in kilobytes on Linux, so 524288 reports 512 MB.
        state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
        state.counters["load_avg"] = LoadAverage();
    }
}
BENCHMARK(BM_ConvertWorld)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_LoadConvertedWorld(benchmark::State& state) {
    World& world = TheWorld();
    // With the conversion benchmark filtered out there is no output yet, so the conversion runs
    // once here, before the timed loop.
    if (!std::filesystem::exists(world.output + "/navaids.txt")) {
        NavImport::Importer importer;
        std::string error;
        if (!importer.Run(world.source, world.output, &error)) state.SkipWithError(error.c_str());
    }
    size_t objects = 0, airways = 0;
    for (auto _ : state) {
        // A fresh database each pass, so each pass times a load from empty; the counters keep the
        // last pass's counts.
        NavigationDatabaseImpl db{"", "", nullptr};
        Gleanix gleanix;
        gleanix.Extract(world.output + "/scenery/", &db);
        NDLoaderVasKOV loader;
        loader.LoadDatabase((world.output + "/").c_str(), &db);
        objects = db.GetObjects().size();
        airways = db.GetAirways().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["airways"] = static_cast<double>(airways);
    state.counters["load_avg"] = LoadAverage();
}
BENCHMARK(BM_LoadConvertedWorld)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
