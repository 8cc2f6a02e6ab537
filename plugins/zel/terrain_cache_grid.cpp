// Filling, publishing and copying one grid level.
#include "plugins/zel/terrain_cache_grid.h"

#include <algorithm>
#include <cstring>

#include "plugins/zel/grid_blur.h"

namespace Zel {

// Front and back each hold size × size zeros from the start, for example 4096 floats for size 64.
// The scratch buffer starts empty.
TerrainCacheGrid::TerrainCacheGrid(float extent, int size, int tileSamples, bool smoothing)
    : extent(extent),
      size(size),
      tileSamples(tileSamples),
      smoothing(smoothing),
      front(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0f),
      back(front.size(), 0.0f) {}

// Clearing the front under the lock means a reader never copies a half-cleared picture. With
// published false, CopyPublished answers false until a full new round is stored.
void TerrainCacheGrid::Reset(double latitudeDeg, double longitudeDeg) {
    {
        std::lock_guard<std::mutex> guard(lock);
        std::fill(front.begin(), front.end(), 0.0f);
        frontLatitude = latitudeDeg;
        frontLongitude = longitudeDeg;
        published = false;
    }
    Recentre(latitudeDeg, longitudeDeg);
}

// The fill count and cursor go back to zero, so the next TakeTile starts again at tile (0, 0).
// Tiles stored earlier are lost.
void TerrainCacheGrid::Recentre(double latitudeDeg, double longitudeDeg) {
    std::fill(back.begin(), back.end(), 0.0f);
    backLatitude = latitudeDeg;
    backLongitude = longitudeDeg;
    filled = 0;
    nextRow = 0;
    nextColumn = 0;
}

// With 4 tiles per side, (0, 3) is followed by (1, 0), and after (3, 3) every call answers false
// until the next Recentre.
bool TerrainCacheGrid::TakeTile(int& row, int& column) {
    if (nextRow >= TilesPerSide()) return false;
    row = nextRow;
    column = nextColumn;
    if (++nextColumn >= TilesPerSide()) {
        nextColumn = 0;
        ++nextRow;
    }
    return true;
}

// Row r of a tile lands on back row row × tileSamples + r at column offset column × tileSamples.
// With 8 samples per tile and size 32, tile (1, 2) starts at index 8 × 32 + 16 = 272. The count is
// in samples, not tiles.
bool TerrainCacheGrid::StoreTile(int row, int column, const float* samples, double aircraftLatDeg,
                                 double aircraftLonDeg) {
    if (row < 0 || column < 0 || row >= TilesPerSide() || column >= TilesPerSide()) return false;
    for (int r = 0; r < tileSamples; ++r) {
        float* at = back.data() + static_cast<size_t>(row * tileSamples + r) * size + column * tileSamples;
        std::memcpy(at, samples + r * tileSamples, sizeof(float) * static_cast<size_t>(tileSamples));
    }
    filled += tileSamples * tileSamples;
    if (filled < size * size) return false;
    Publish(aircraftLatDeg, aircraftLonDeg);
    return true;
}

// The swap turns the old front into the back, which Recentre then zeros. The published centre is
// the one the tiles were filled around, not the aircraft's current position.
void TerrainCacheGrid::Publish(double aircraftLatDeg, double aircraftLonDeg) {
    // Smoothing the picture before the swap gives readers the same result without holding the
    // lock through the passes.
    if (smoothing) SmoothGrid(back, scratch, size);
    {
        std::lock_guard<std::mutex> guard(lock);
        front.swap(back);
        frontLatitude = backLatitude;
        frontLongitude = backLongitude;
        published = true;
    }
    Recentre(aircraftLatDeg, aircraftLonDeg);
}

// The samples buffer must hold Size() × Size() floats. Copying under the lock keeps the picture
// and its centre from one round.
bool TerrainCacheGrid::CopyPublished(float* samples, double& centreLat, double& centreLon, float& extentOut,
                                     int32_t& sizeOut) const {
    std::lock_guard<std::mutex> guard(lock);
    if (!published) return false;
    std::memcpy(samples, front.data(), sizeof(float) * front.size());
    centreLat = frontLatitude;
    centreLon = frontLongitude;
    extentOut = extent;
    sizeOut = size;
    return true;
}

bool TerrainCacheGrid::Published() const {
    std::lock_guard<std::mutex> guard(lock);
    return published;
}

}  // namespace Zel
