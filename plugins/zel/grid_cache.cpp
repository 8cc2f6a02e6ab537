// The tile schedule and level selection of a grid cache.
#include "plugins/zel/grid_cache.h"

#include <cmath>

#include "plugins/zel/level_selection.h"

namespace Zel {

namespace {

constexpr double kMoveFraction = 0.1;  // of a level's extent, before its picture is redone

}  // namespace

GridCache::GridCache(const std::vector<float>& extents, int size, int tileSamples, bool smoothing)
    : extents(extents) {
    for (float e : extents) levels.push_back(std::make_unique<TerrainCacheGrid>(e, size, tileSamples, smoothing));
}

void GridCache::ResetAll(double latitudeDeg, double longitudeDeg) {
    for (auto& level : levels) level->Reset(latitudeDeg, longitudeDeg);
    filling = 0;
    complete = false;
    ++round;
}

bool GridCache::NextTile(double latitudeDeg, double longitudeDeg, TileBox& out) {
    if (levels.empty()) return false;
    if (complete) {
        bool moved = false;
        for (auto& level : levels) {
            double d = std::hypot(latitudeDeg - level->BackLatitude(), longitudeDeg - level->BackLongitude());
            if (d > kMoveFraction * level->Extent()) moved = true;
        }
        if (!moved) return false;
        // A new round around where the aircraft is now; the back pictures hold nothing worth
        // keeping (each was emptied when its level published, or never completed).
        for (auto& level : levels) level->Recentre(latitudeDeg, longitudeDeg);
        filling = 0;
        complete = false;
        ++round;
    }
    size_t index = filling;
    TerrainCacheGrid& level = *levels[index];
    int row = 0, column = 0;
    if (!level.TakeTile(row, column)) return false;  // cannot happen: a spent level is left at once
    if (row == level.TilesPerSide() - 1 && column == level.TilesPerSide() - 1) {
        if (++filling >= levels.size()) {
            filling = 0;
            complete = true;
        }
    }
    double c = static_cast<double>(level.Extent()) / level.TilesPerSide();
    out.round = round;
    out.level = static_cast<int>(index);
    out.row = row;
    out.column = column;
    out.minLatitude = level.BackLatitude() - level.Extent() / 2.0 + row * c;
    out.maxLatitude = out.minLatitude + c;
    out.minLongitude = level.BackLongitude() - level.Extent() / 2.0 + column * c;
    out.maxLongitude = out.minLongitude + c;
    return true;
}

int GridCache::Select(double latitudeDeg, double longitudeDeg, double rangeNm) const {
    return SelectLevel(extents, latitudeDeg, longitudeDeg, rangeNm);
}

}  // namespace Zel
