// A cache of grid levels from coarse to fine, filled one level after the other: the tile
// schedule shared by the terrain and the precipitation grids, and the query copy by range.
#pragma once

#include <memory>
#include <vector>

#include "plugins/zel/terrain_cache_grid.h"
#include "varnel/data_world_queries.h"

namespace Zel {

/// One tile to ask the simulator for: its level, place and box (degrees).
struct TileBox {
    unsigned round = 0;  ///< the cache's round it belongs to; replies from older rounds are stale
    int level = 0;
    int row = 0;
    int column = 0;
    double minLatitude = 0.0;
    double minLongitude = 0.0;
    double maxLatitude = 0.0;
    double maxLongitude = 0.0;
};

class GridCache {
public:
    GridCache(const std::vector<float>& extents, int size, int tileSamples, bool smoothing);

    size_t LevelCount() const { return levels.size(); }
    TerrainCacheGrid& Level(size_t index) { return *levels[index]; }
    const TerrainCacheGrid& Level(size_t index) const { return *levels[index]; }
    const std::vector<float>& Extents() const { return extents; }

    // Receiver thread.

    /// Forgets every level and starts over around the aircraft.
    void ResetAll(double latitudeDeg, double longitudeDeg);
    /// The next tile to request for an aircraft at the position, or false when every level is
    /// complete and the aircraft has not moved a tenth of some level's extent from its centre.
    bool NextTile(double latitudeDeg, double longitudeDeg, TileBox& out);
    bool Complete() const { return complete; }
    size_t FillingLevel() const { return filling; }
    /// Counts the starts over (resets and new rounds after moving).
    unsigned Round() const { return round; }

    /// Any thread: copies the level chosen for the range into out; false when that level has not
    /// published yet.
    template <int N>
    bool Copy(GridSnapshot<N>& out, double latitudeDeg, double longitudeDeg, double rangeNm) const {
        const TerrainCacheGrid& level = Level(static_cast<size_t>(Select(latitudeDeg, longitudeDeg, rangeNm)));
        if (level.Size() != N) return false;
        return level.CopyPublished(out.samples, out.centreLatitude, out.centreLongitude, out.extent, out.size);
    }
    int Select(double latitudeDeg, double longitudeDeg, double rangeNm) const;

private:
    std::vector<float> extents;
    std::vector<std::unique_ptr<TerrainCacheGrid>> levels;
    size_t filling = 0;
    bool complete = false;
    unsigned round = 0;
};

}  // namespace Zel
