// Load times of the navigation data on a world-size set: text load, scenery extraction
// (MB/s), cache write and read, a first start (scenery + text + cache) against a second start
// (cache only), and the heap the loaded database takes (heap_MB; the cache read's figure is the
// whole database with the airports, the text load's the navaids, waypoints and airways only).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/navdata/world_data.h"
#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/binary_cache.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

struct World {
    std::string root;
    std::string text;     ///< ends with a separator
    std::string scenery;  ///< ends with a separator
    size_t sceneryBytes = 0;

    World() {
        SilenceLog();
        char pattern[] = "/tmp/navdata-bench-XXXXXX";
        root = mkdtemp(pattern);
        text = root + "/text/";
        scenery = root + "/scenery/";
        mkdir(text.c_str(), 0755);
        mkdir(scenery.c_str(), 0755);
        sceneryBytes = WorldData::Write(text, scenery);
    }
    ~World() { std::system(("rm -rf '" + root + "'").c_str()); }

    std::unique_ptr<NavigationDatabaseImpl> NewDatabase() const {
        return std::make_unique<NavigationDatabaseImpl>(scenery, text, std::make_shared<NDLoaderVasKOV>());
    }
};

World& TheWorld() {
    static World world;
    return world;
}

/// Heap bytes in use.
double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

GleanixRequest Request(Gleanix* gleanix) {
    return [gleanix](IGleanix** out) {
        *out = gleanix;
        return true;
    };
}

void BM_TextLoad(benchmark::State& state) {
    World& world = TheWorld();
    double memory = 0;
    for (auto _ : state) {
        double before = HeapBytes();
        auto db = world.NewDatabase();
        db->loader->LoadDatabase(world.text.c_str(), db.get());
        memory = HeapBytes() - before;
        benchmark::DoNotOptimize(db->GetObjects().size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = memory / 1e6;
}

void BM_SceneryExtract(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        auto db = world.NewDatabase();
        Gleanix gleanix;
        gleanix.Extract(world.scenery, db.get());
        benchmark::DoNotOptimize(db->GetObjects().size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.sceneryBytes));
}

/// A database as a first start leaves it: scenery and text loaded.
std::unique_ptr<NavigationDatabaseImpl> FullDatabase() {
    World& world = TheWorld();
    auto db = world.NewDatabase();
    Gleanix gleanix;
    gleanix.Extract(world.scenery, db.get());
    db->loader->LoadDatabase(world.text.c_str(), db.get());
    return db;
}

void BM_CacheWrite(benchmark::State& state) {
    auto db = FullDatabase();
    std::string path = TheWorld().root + "/write.nd";
    for (auto _ : state) benchmark::DoNotOptimize(BinaryCache::Write(db.get(), path));
    struct stat info;
    if (stat(path.c_str(), &info) == 0) state.counters["cache_MB"] = info.st_size / 1e6;
    state.counters["objects"] = static_cast<double>(db->GetObjects().size());
}

void BM_CacheRead(benchmark::State& state) {
    std::string path = TheWorld().root + "/read.nd";
    {
        auto db = FullDatabase();
        BinaryCache::Write(db.get(), path);
    }
    double memory = 0;
    for (auto _ : state) {
        double before = HeapBytes();
        NavigationDatabaseImpl db("", "", nullptr);
        benchmark::DoNotOptimize(BinaryCache::Read(&db, path));
        memory = HeapBytes() - before;
        state.PauseTiming();
        db.Clear();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = memory / 1e6;
}

void BM_FirstStart(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        std::remove((world.text + "bin.nd").c_str());
        auto db = world.NewDatabase();
        Gleanix gleanix;
        state.ResumeTiming();
        benchmark::DoNotOptimize(db->Load(Request(&gleanix)));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_SecondStart(benchmark::State& state) {
    World& world = TheWorld();
    {
        std::remove((world.text + "bin.nd").c_str());
        auto db = world.NewDatabase();
        Gleanix gleanix;
        db->Load(Request(&gleanix));
    }
    for (auto _ : state) {
        auto db = world.NewDatabase();
        benchmark::DoNotOptimize(db->Load([](IGleanix**) { return false; }));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_TextLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneryExtract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondStart)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
