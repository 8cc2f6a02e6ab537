// One level of a grid cache: a published (front) picture that readers copy under the level's lock
// and a back picture the receiver fills tile by tile around a centre, swapped in once complete.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace Zel {

class TerrainCacheGrid {
public:
    /// extent in degrees of latitude and of longitude, size samples per side, tileSamples samples
    /// per tile side (size must be a multiple of it).
    TerrainCacheGrid(float extent, int size, int tileSamples, bool smoothing);
    TerrainCacheGrid(const TerrainCacheGrid&) = delete;
    TerrainCacheGrid& operator=(const TerrainCacheGrid&) = delete;

    float Extent() const { return extent; }
    int Size() const { return size; }
    int TileSamples() const { return tileSamples; }
    int TilesPerSide() const { return size / tileSamples; }

    // The back picture and its tile indexes belong to the receiver thread.

    /// Forgets everything, the published picture included, and centres the back picture.
    void Reset(double latitudeDeg, double longitudeDeg);
    /// Empties the back picture and centres it; the published picture stays.
    void Recentre(double latitudeDeg, double longitudeDeg);
    double BackLatitude() const { return backLatitude; }
    double BackLongitude() const { return backLongitude; }
    /// The next tile of this level's round, row-major; false once every tile has been taken.
    bool TakeTile(int& row, int& column);
    /// Stores one tile's samples (tileSamples rows of tileSamples, row-major) at its place and
    /// counts them; once the back picture is full it is published and the back recentred on the
    /// aircraft. True when this tile published the level.
    bool StoreTile(int row, int column, const float* samples, double aircraftLatDeg, double aircraftLonDeg);

    /// Any thread: copies the published picture; false (nothing written) before the first.
    bool CopyPublished(float* samples, double& centreLat, double& centreLon, float& extentOut,
                       int32_t& sizeOut) const;
    bool Published() const;

private:
    void Publish(double aircraftLatDeg, double aircraftLonDeg);

    const float extent;
    const int size;
    const int tileSamples;
    const bool smoothing;

    mutable std::mutex lock;  // guards the front picture, its centre and published
    std::vector<float> front;
    double frontLatitude = 0.0;
    double frontLongitude = 0.0;
    bool published = false;

    std::vector<float> back;
    std::vector<float> scratch;  // the smoothing's second buffer
    double backLatitude = 0.0;
    double backLongitude = 0.0;
    int filled = 0;
    int nextRow = 0;
    int nextColumn = 0;
};

}  // namespace Zel
