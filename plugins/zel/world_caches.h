// What the terrain, weather and traffic requests keep for the rest of the plug-in: the two grid
// caches, the traffic list, the weather text at the aircraft and the last traffic densities.
// One instance lives as long as the session; a new link starts it afresh.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "plugins/zel/grid_cache.h"
#include "plugins/zel/traffic_list_cache.h"
#include "varnel/data_traffic_density.h"

namespace Zel {

struct WorldCaches {
    WorldCaches();

    /// Main thread, while no receiver runs: the grids and the list start over (the weather text
    /// stays until a new observation replaces it).
    void Reset();

    std::string WeatherText() const;
    void SetWeatherText(std::string text);
    /// The densities of the last reply, as fractions.
    void StoreDensities(const float fractions[4]);
    void CopyDensities(DataTrafficDensity& out) const;

    GridCache terrain;
    GridCache weather;
    TrafficListCache traffic;

private:
    mutable std::mutex weatherTextLock;
    std::string weatherText;
    std::atomic<float> densities[4];
};

}  // namespace Zel
