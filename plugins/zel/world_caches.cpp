// The caches' levels and the small shared values.
#include "plugins/zel/world_caches.h"

namespace Zel {

namespace {

// Passed to the terrain GridCache as its size and tile size; 200 is 20 tiles of 10.
constexpr int kTerrainSize = 200;
constexpr int kTerrainTile = 10;
// Passed to the weather GridCache in the same way; 128 is 2 tiles of 64.
constexpr int kWeatherSize = 128;
constexpr int kWeatherTile = 64;

}  // namespace

WorldCaches::WorldCaches()
    : terrain({40.0f, 6.0f, 1.0f, 0.1f}, kTerrainSize, kTerrainTile, false),
      weather({2.5f, 1.0f, 0.1f}, kWeatherSize, kWeatherTile, true) {
    // CopyDensities gives zeros until the first density reply arrives.
    for (auto& d : densities) d.store(0.0f);
}

// Traffic is cleared, so a traffic copy fails until the next Publish.
void WorldCaches::Reset() {
    terrain.ResetAll(0.0, 0.0);
    weather.ResetAll(0.0, 0.0);
    traffic.Clear();
}

std::string WorldCaches::WeatherText() const {
    std::lock_guard<std::mutex> guard(weatherTextLock);
    // A copy is returned while the lock is held, so the caller never shares the stored string.
    return weatherText;
}

void WorldCaches::SetWeatherText(std::string text) {
    std::lock_guard<std::mutex> guard(weatherTextLock);
    weatherText = std::move(text);
}

void WorldCaches::StoreDensities(const float fractions[4]) {
    for (int i = 0; i < 4; ++i) densities[i].store(fractions[i], std::memory_order_relaxed);
}

void WorldCaches::CopyDensities(DataTrafficDensity& out) const {
    out.airA = densities[0].load(std::memory_order_relaxed);
    out.airB = densities[1].load(std::memory_order_relaxed);
    out.groundC = densities[2].load(std::memory_order_relaxed);
    out.groundD = densities[3].load(std::memory_order_relaxed);
}

}  // namespace Zel
