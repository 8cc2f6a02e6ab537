// Load times of the navigation data on a world-size set: text load, scenery extraction
// (MB/s), cache write and read, a plain read of the cache's bytes, a first start (scenery +
// text + cache) against a second start (cache only), and the heap the loaded database takes
// (heap_MB; the cache read's figure is the whole database with the airports, the text load's
// the navaids, waypoints and airways only). BM_CacheGoals puts the cache read against the
// text load and the plain read, and its peak heap against the file size, in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/navdata/plain_read.h"
#include "bench/navdata/world_data.h"
#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/binary_cache.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

// Every C++ allocation of the process is counted, so a load's peak heap can be read off.
// The replacements pair malloc with free, which gcc can not see through inlined call sites.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<int64_t> heapNow{0};
std::atomic<int64_t> heapPeak{0};
}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    int64_t now = heapNow += static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    heapNow -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
// The cache's arena takes its blocks on huge-page bounds: counted alike.
void* operator new(size_t size, std::align_val_t align) {
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(align), size ? size : 1) != 0) throw std::bad_alloc();
    int64_t now = heapNow += static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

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

void BM_PlainRead(benchmark::State& state) {
    std::string path = TheWorld().root + "/plain.nd";
    {
        auto db = FullDatabase();
        BinaryCache::Write(db.get(), path);
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = PlainRead(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

double ThreadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/// The cache's goals: its read at most a tenth of the text load and ten plain reads of its
/// bytes (CPU time of this thread, page faults included), its peak heap at most three times
/// the file. Ratios of the best times, and of the medians: on a shared machine the smallest of
/// a few plain reads is now and then a clock that missed part of one.
void BM_CacheGoals(benchmark::State& state) {
    World& world = TheWorld();
    std::string path = world.root + "/goals.nd";
    {
        auto db = FullDatabase();
        BinaryCache::Write(db.get(), path);
    }
    struct stat info;
    stat(path.c_str(), &info);
    std::vector<double> text, cache, plain;
    double peakBytes = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        PlainRead(path);
        plain.push_back(ThreadCpuSeconds() - start);

        {
            auto db = world.NewDatabase();
            start = ThreadCpuSeconds();
            db->loader->LoadDatabase(world.text.c_str(), db.get());
            text.push_back(ThreadCpuSeconds() - start);
        }
        {
            NavigationDatabaseImpl db("", "", nullptr);
            int64_t before = heapNow.load();
            heapPeak.store(before);
            start = ThreadCpuSeconds();
            benchmark::DoNotOptimize(BinaryCache::Read(&db, path));
            cache.push_back(ThreadCpuSeconds() - start);
            peakBytes = std::max(peakBytes, static_cast<double>(heapPeak.load() - before));
        }
    }
    // The best of the iterations, and the medians beside them.
    const double textBest = *std::min_element(text.begin(), text.end());
    const double cacheBest = *std::min_element(cache.begin(), cache.end());
    const double plainBest = *std::min_element(plain.begin(), plain.end());
    state.counters["text_ms"] = textBest * 1e3;
    state.counters["cache_ms"] = cacheBest * 1e3;
    state.counters["plain_ms"] = plainBest * 1e3;
    state.counters["cache_per_text"] = cacheBest / textBest;    // goal <= 0.1
    state.counters["cache_per_plain"] = cacheBest / plainBest;  // goal <= 10
    state.counters["median_cache_per_text"] = Median(cache) / Median(text);
    state.counters["median_cache_per_plain"] = Median(cache) / Median(plain);
    state.counters["peak_per_file"] = peakBytes / info.st_size;  // goal <= 3
    state.counters["cache_MB"] = info.st_size / 1e6;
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
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheGoals)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondStart)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
