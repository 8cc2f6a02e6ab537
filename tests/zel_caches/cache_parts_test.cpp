// The caches' pure parts: level selection by range, the tile schedule, one level's fill and
// publication, the smoothing passes and the traffic list's collection of reply entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plugins/zel/grid_blur.h"
#include "plugins/zel/grid_cache.h"
#include "plugins/zel/level_selection.h"
#include "plugins/zel/terrain_cache_grid.h"
#include "tests/support/log_capture.h"
#include "plugins/zel/traffic_data_request.h"
#include "plugins/zel/traffic_list_cache.h"

namespace {

using namespace Zel;

// Level extents in degrees, coarsest first; SelectLevel returns an index into this list, so the
// expected levels below are positions in it.
const std::vector<float> kTerrainExtents = {40.0f, 6.0f, 1.0f, 0.1f};

// The expected index is the finest extent whose half-diagonal at that latitude still covers the
// range. At 60 deg latitude a degree of longitude is half as long (cos 60 = 0.5), so the 0.1-deg
// box is 6 by 3 NM. Its half-diagonal is 0.5 * sqrt(36 + 9) = 3.35 NM, so 3 NM stays on level 3
// and 4 NM moves to level 2. A range of 0 takes the finest level, and 5000 NM, beyond every level,
// takes the coarsest.
TEST(LevelSelection, PicksTheFinestLevelCoveringTheRange) {
    struct Case {
        double latitude, range;
        int level;
    };
    // Half-diagonals at the equator: 0.1 deg 4.24 NM, 1 deg 42.4 NM, 6 deg 254 NM, 40 deg 1690 NM.
    const Case cases[] = {
        {0.0, 1.0, 3},     {0.0, 4.2, 3},    {0.0, 4.3, 2},   {0.0, 42.0, 2},   {0.0, 43.0, 1},
        {0.0, 250.0, 1},   {0.0, 260.0, 0},  {0.0, 1600.0, 0}, {0.0, 5000.0, 0}, {0.0, 0.0, 3},
        {60.0, 4.0, 2},  // the longitude side shrinks towards the pole
        {60.0, 3.0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectLevel(kTerrainExtents, c.latitude, 10.0, c.range), c.level)
            << "latitude " << c.latitude << " range " << c.range;
    }
}

// The choice follows the extents, not list order. In {1, 40, 0.1} a 100 NM range skips 1 deg,
// whose half-diagonal is only 42.4 NM, and gets index 1, the 40-deg entry. A range past every
// level falls back to the largest extent's index. A NaN range is expected to land on index 1, the
// 0.1 entry of {1, 0.1}.
TEST(LevelSelection, OrderOfTheListDoesNotMatterAndEmptyRangeListGivesFirst) {
    EXPECT_EQ(SelectLevel({0.1f, 40.0f, 1.0f}, 0.0, 0.0, 1.0), 0);
    EXPECT_EQ(SelectLevel({1.0f, 40.0f, 0.1f}, 0.0, 0.0, 1.0), 2);
    EXPECT_EQ(SelectLevel({1.0f, 40.0f, 0.1f}, 0.0, 0.0, 100.0), 1);
    EXPECT_EQ(SelectLevel({1.0f, 0.1f}, 0.0, 0.0, 5000.0), 0);
    EXPECT_EQ(SelectLevel({1.0f, 0.1f}, 0.0, 0.0, std::nan("")), 1);  // no crash, some level
}

// One degree of latitude at 60.05 +- 0.01 NM pins Geo::kEarthRadiusNm near 60.05 * 180 / pi, about
// 3441 NM. Half the equator is pi times that radius.
TEST(LevelSelection, HaversineGivesSixtyMilesPerDegreeOfLatitude) {
    EXPECT_NEAR(HaversineNm(0, 0, 1, 0), 60.05, 0.01);
    EXPECT_NEAR(HaversineNm(45, 7, 45, 7), 0.0, 1e-9);
    EXPECT_NEAR(HaversineNm(0, 0, 0, 180), 3.14159265358979 * Geo::kEarthRadiusNm, 1e-6);
}

/// Two levels of 4 x 4 samples in tiles of 2 x 2: two tiles per side.
GridCache SmallCache() {
    // Extents 2 and 0.5 deg, 4 samples per side, tiles of 2 samples, so each level is cut into 2 x
    // 2 tiles and a level-0 tile spans 1 deg.
    return GridCache({2.0f, 0.5f}, 4, 2, false);
}

// Two levels of 2 x 2 tiles give exactly eight NextTile calls, taken level by level, then row,
// then column. The cache turns Complete only after the eighth, and FillingLevel wraps back to 0.
TEST(TileSchedule, WalksEachLevelRowByRowThenMarksComplete) {
    GridCache cache = SmallCache();
    cache.ResetAll(10.0, 20.0);
    std::vector<std::vector<int>> taken;
    TileBox t;
    for (int i = 0; i < 8; ++i) {
        ASSERT_FALSE(cache.Complete()) << i;
        ASSERT_TRUE(cache.NextTile(10.0, 20.0, t));
        taken.push_back({t.level, t.row, t.column});
    }
    std::vector<std::vector<int>> expected = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                              {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(cache.Complete());
    EXPECT_EQ(cache.FillingLevel(), 0u);
    // Not moved: nothing more to ask for.
    EXPECT_FALSE(cache.NextTile(10.0, 20.0, t));
    // 0.04 deg is below the threshold of a tenth of the finest extent (0.5 / 10 = 0.05), so the
    // finished round is kept.
    EXPECT_FALSE(cache.NextTile(10.0, 20.04, t));  // within a tenth of the finest extent
}

// Level 0 (extent 2) centred on 10, 20 spans latitude 9 to 11 and longitude 19 to 21. Row 0 is the
// southern half and column 0 the western one.
TEST(TileSchedule, BoxesSpanTheLevelAroundItsCentre) {
    GridCache cache = SmallCache();
    cache.ResetAll(10.0, 20.0);
    TileBox t;
    ASSERT_TRUE(cache.NextTile(10.0, 20.0, t));
    EXPECT_DOUBLE_EQ(t.minLatitude, 9.0);
    EXPECT_DOUBLE_EQ(t.maxLatitude, 10.0);
    EXPECT_DOUBLE_EQ(t.minLongitude, 19.0);
    EXPECT_DOUBLE_EQ(t.maxLongitude, 20.0);
    ASSERT_TRUE(cache.NextTile(10.0, 20.0, t));  // row 0, column 1
    EXPECT_DOUBLE_EQ(t.minLatitude, 9.0);
    EXPECT_DOUBLE_EQ(t.minLongitude, 20.0);
    EXPECT_DOUBLE_EQ(t.maxLongitude, 21.0);
    ASSERT_TRUE(cache.NextTile(10.0, 20.0, t));  // row 1, column 0
    EXPECT_DOUBLE_EQ(t.minLatitude, 10.0);
    EXPECT_DOUBLE_EQ(t.maxLatitude, 11.0);
}

// After a full round, a move of 0.06 deg, beyond the 0.05 threshold, bumps Round and restarts at
// level 0, row 0, column 0. The boxes are recentred on the new position: 20.06 - 1 = 19.06. The
// tile carries the new round number.
TEST(TileSchedule, MovingATenthOfALevelStartsANewRoundAroundTheAircraft) {
    GridCache cache = SmallCache();
    cache.ResetAll(10.0, 20.0);
    TileBox t;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(cache.NextTile(10.0, 20.0, t));
    unsigned round = cache.Round();
    ASSERT_TRUE(cache.NextTile(10.0, 20.06, t));  // more than 0.05 from the finest level's centre
    EXPECT_EQ(cache.Round(), round + 1);
    EXPECT_FALSE(cache.Complete());
    EXPECT_EQ(t.level, 0);
    EXPECT_EQ(t.row, 0);
    EXPECT_EQ(t.column, 0);
    EXPECT_DOUBLE_EQ(t.minLongitude, 19.06);
    EXPECT_EQ(t.round, cache.Round());
}

// A single level of extent 2, 4 x 4 samples in 2 x 2 tiles. StoreTile returns true only for the
// store that completes all four tiles, and that store publishes the level.
TEST(TerrainCacheGrid, PublishesOnceEveryTileIsStoredAndRecentresTheBack) {
    TerrainCacheGrid level(2.0f, 4, 2, false);
    level.Reset(10.0, 20.0);
    float out[16];
    double lat = 0, lon = 0;
    float extent = 0;
    int32_t size = 0;
    // Nothing is published before the first complete fill, so the copy is refused.
    EXPECT_FALSE(level.CopyPublished(out, lat, lon, extent, size));
    const float tiles[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    EXPECT_FALSE(level.StoreTile(0, 0, tiles[0], 11.0, 21.0));
    EXPECT_FALSE(level.StoreTile(0, 1, tiles[1], 11.0, 21.0));
    EXPECT_FALSE(level.StoreTile(1, 0, tiles[2], 11.0, 21.0));
    EXPECT_FALSE(level.Published());
    EXPECT_TRUE(level.StoreTile(1, 1, tiles[3], 11.0, 21.0));
    ASSERT_TRUE(level.CopyPublished(out, lat, lon, extent, size));
    // Tiles are 2 x 2 row-major and land at their place in the 4 x 4 grid. Row 0 of the grid is
    // the first row of tile (0,0) then of tile (0,1): 1, 2, 5, 6.
    const float expected[16] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10, 13, 14, 11, 12, 15, 16};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    // The published centre is the one given to Reset. The coordinates passed to StoreTile only
    // recentre the back picture, checked next.
    EXPECT_EQ(lat, 10.0);
    EXPECT_EQ(lon, 20.0);
    EXPECT_EQ(extent, 2.0f);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(level.BackLatitude(), 11.0);
    EXPECT_EQ(level.BackLongitude(), 21.0);
    // A tile outside the level is refused rather than written anywhere.
    EXPECT_FALSE(level.StoreTile(2, 0, tiles[0], 11.0, 21.0));
    EXPECT_FALSE(level.StoreTile(0, -1, tiles[0], 11.0, 21.0));
    // Reset withdraws the published picture.
    level.Reset(0.0, 0.0);
    EXPECT_FALSE(level.Published());
}

// The middle sits at index 8, so the kernel is 17 samples wide and offsets run -8..8. The test
// checks that weights sum to 1, that none exceeds the centre, and that the kernel is symmetric
// under point reflection and transposition.
TEST(GridBlur, KernelIsNormalisedSymmetricAndPeaksInTheMiddle) {
    const auto& k = BlurKernel();
    const int w = kBlurKernelSize;
    double sum = 0;
    for (float v : k) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-5);
    for (int i = 0; i < w * w; ++i) EXPECT_LE(k[i], k[8 * w + 8]);
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            EXPECT_FLOAT_EQ(k[y * w + x], k[(w - 1 - y) * w + (w - 1 - x)]) << y << "," << x;
            EXPECT_FLOAT_EQ(k[y * w + x], k[x * w + y]) << y << "," << x;
        }
    }
    // An offset of 8 along one axis weighs exp(-64/200) of the centre, a Gaussian exp(-d^2 / (2
    // sigma^2)) with 2 sigma^2 = 200.
    EXPECT_FLOAT_EQ(k[0 * w + 8] / k[8 * w + 8], static_cast<float>(std::exp(-64.0 / 200.0)));
}

// For an impulse, output (r, c) must equal the kernel weight at the impulse's offset divided by
// the sum of weights whose window positions fall inside the grid. The test recomputes that sum per
// sample, so renormalisation at edges and corners is checked.
TEST(GridBlur, APassWritesTheNormalisedWeightedMeanOfEverySample) {
    const int n = 20;
    const auto& k = BlurKernel();
    const int w = kBlurKernelSize;
    // An impulse, deep inside and in a corner: each output sample is the impulse times the weight
    // at its offset, divided by the weights that fall inside the grid.
    for (int impulseRow : {10, 0}) {
        const int impulseColumn = impulseRow + 1;
        // Output starts at -1 so a sample the pass never writes fails the check.
        std::vector<float> in(n * n, 0.0f), out(n * n, -1.0f);
        in[impulseRow * n + impulseColumn] = 1.0f;
        BlurPass(in.data(), out.data(), n);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                double inside = 0.0;
                for (int y = std::max(0, r - 8); y <= std::min(n - 1, r + 8); ++y)
                    for (int x = std::max(0, c - 8); x <= std::min(n - 1, c + 8); ++x)
                        inside += k[(y - r + 8) * w + (x - c + 8)];
                int dy = impulseRow - r + 8, dx = impulseColumn - c + 8;
                double weight = dy >= 0 && dy < w && dx >= 0 && dx < w ? k[dy * w + dx] : 0.0;
                ASSERT_NEAR(out[r * n + c], weight / inside, 1e-6) << impulseRow << ": " << r << "," << c;
            }
        }
    }
}

// A uniform field must stay 1 everywhere because each pass divides by the weights actually used.
// Square features of value 10 are then smoothed to check the centre of mass and the peak.
TEST(GridBlur, SmoothingKeepsAUniformFieldAndTheFeaturesInPlace) {
    const int n = 128;
    std::vector<float> grid(n * n, 1.0f), scratch;
    SmoothGrid(grid, scratch, n);
    for (int i = 0; i < n * n; ++i) ASSERT_NEAR(grid[i], 1.0f, 1e-5f) << i / n << "," << i % n;

    // A shower of one cell and wider ones keep their centre of mass after four passes: exactly
    // far from the edges, within a tenth of a sample where the edge cuts into the window.
    struct Feature {
        const char* what;
        int row, column, halfWidth;
        double tolerance;
    } features[] = {{"one cell", 64, 62, 0, 1e-3}, {"a wide one", 60, 66, 5, 1e-3}, {"near the edge", 100, 30, 2, 0.1}};
    for (const Feature& f : features) {
        std::fill(grid.begin(), grid.end(), 0.0f);
        for (int r = f.row - f.halfWidth; r <= f.row + f.halfWidth; ++r)
            for (int c = f.column - f.halfWidth; c <= f.column + f.halfWidth; ++c) grid[r * n + c] = 10.0f;
        SmoothGrid(grid, scratch, n);
        double mass = 0.0, rowSum = 0.0, columnSum = 0.0;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                mass += grid[r * n + c];
                rowSum += r * static_cast<double>(grid[r * n + c]);
                columnSum += c * static_cast<double>(grid[r * n + c]);
            }
        }
        EXPECT_NEAR(rowSum / mass, f.row, f.tolerance) << f.what;
        EXPECT_NEAR(columnSum / mass, f.column, f.tolerance) << f.what;
        float peak = *std::max_element(grid.begin(), grid.end());
        EXPECT_EQ(grid[f.row * n + f.column], peak) << f.what << ": the peak stays on its cell";
        // The peak must stay on the feature's centre cell and drop below the original 10 as mass
        // spreads.
        EXPECT_LT(peak, 10.0f) << f.what;
    }
}

// Entry number n gets latitude 47 + n, longitude 8 + n, and onGround n % 2, so entry 2 reads 49,
// 10, 0 and entry 3 is on the ground. Published gives -1 when Copy reports nothing published.
class TrafficCollection : public ::testing::Test {
protected:
    static constexpr int32_t kUser = 1;
    TrafficReplyEntry Entry(DWORD number, DWORD total, DWORD object, double altitude) {
        TrafficReplyEntry e;
        e.entryNumber = number;
        e.total = total;
        e.objectId = object;
        e.altitude = altitude;
        e.latitude = 47.0 + number;
        e.longitude = 8.0 + number;
        e.verticalSpeed = 5.0;
        e.onGround = number % 2;
        return e;
    }
    int32_t Published(TrafficList& out) { return list.Copy(out) ? out.count : -1; }

    TrafficListCache list;
    TrafficCollector collector{list};
    TrafficList copy;
};

// Nothing is published until entry 4 of 4 arrives. The entry whose objectId equals the user id is
// dropped, so entries 2 to 4 become list slots 0 to 2 in arrival order.
TEST_F(TrafficCollection, PublishesEveryAircraftButTheUserOnceTheReplyIsComplete) {
    collector.Add(Entry(1, 4, kUser, 100), kUser);
    collector.Add(Entry(2, 4, 200, 2000), kUser);
    collector.Add(Entry(3, 4, 201, 3000), kUser);
    EXPECT_EQ(Published(copy), -1);
    collector.Add(Entry(4, 4, 202, 4000), kUser);
    ASSERT_EQ(Published(copy), 3);
    EXPECT_EQ(copy.entries[0].altitude, 2000.0f);
    EXPECT_EQ(copy.entries[0].objectId, 200u);
    EXPECT_EQ(copy.entries[2].objectId, 202u);
    EXPECT_EQ(copy.entries[0].latitude, 49.0);
    EXPECT_EQ(copy.entries[0].longitude, 10.0);
    EXPECT_EQ(copy.entries[0].verticalSpeed, 5.0f);
    EXPECT_EQ(copy.entries[0].onGround, 0);
    EXPECT_EQ(copy.entries[1].onGround, 1);
    EXPECT_EQ(copy.entries[2].altitude, 4000.0f);
}

// The aircraft that left must leave the picture too: the user alone, or nobody, is an empty list.
TEST_F(TrafficCollection, OnlyTheUserInRangeOrNobodyIsAnEmptyList) {
    // Both a reply holding only the user (1 of 1) and an entry 0 of 0 must replace the previous
    // one-aircraft list with an empty published list.
    const std::vector<std::vector<TrafficReplyEntry>> emptyReplies = {
        {Entry(1, 1, kUser, 0)},
        {Entry(0, 0, 0, 0)},
    };
    for (const auto& reply : emptyReplies) {
        collector.Add(Entry(1, 2, kUser, 0), kUser);
        collector.Add(Entry(2, 2, 300, 5000), kUser);
        ASSERT_EQ(Published(copy), 1);
        for (const TrafficReplyEntry& e : reply) collector.Add(e, kUser);
        EXPECT_EQ(Published(copy), 0) << reply.front().total;
    }
}

// NaN, 5e-11 and -1e-300, which lies below the float range, are each expected to publish a
// vertical speed of exactly 0.
TEST_F(TrafficCollection, BadVerticalSpeedsBecomeZero) {
    for (double vs : {std::nan(""), 5e-11, -1e-300}) {
        TrafficReplyEntry e = Entry(1, 1, 400, 100);
        e.verticalSpeed = vs;
        collector.Add(e, kUser);
        ASSERT_EQ(Published(copy), 1);
        EXPECT_EQ(copy.entries[0].verticalSpeed, 0.0f) << vs;
    }
}

// Doubles too large for float publish as signed infinities: 1e300 as +HUGE_VALF and -1e300 as
// -HUGE_VALF.
TEST_F(TrafficCollection, ValuesBeyondTheFloatRangeBecomeInfinities) {
    TrafficReplyEntry e = Entry(1, 1, 400, 1e300);
    e.verticalSpeed = -1e300;
    collector.Add(e, kUser);
    ASSERT_EQ(Published(copy), 1);
    EXPECT_EQ(copy.entries[0].altitude, HUGE_VALF);
    EXPECT_EQ(copy.entries[0].verticalSpeed, -HUGE_VALF);
}

// Entry 5 of 3 and entry 0 of 3 both fall outside the reply. Neither is stored or completes a
// reply, and the first is logged with its number and total.
TEST_F(TrafficCollection, EntriesOutsideTheReplyAreIgnoredAndLogged) {
    TestSupport::LogCapture log;
    collector.Add(Entry(5, 3, 200, 100), kUser);
    collector.Add(Entry(0, 3, 200, 100), kUser);
    EXPECT_EQ(Published(copy), -1);
    EXPECT_TRUE(log.Contains("ZEL ignored traffic entry 5 of 3"));
}

// A new entry 1 discards the partial reply, so the lost entry 3 of 4 leaves no trace and only the
// two aircraft of the 3-entry reply are published.
TEST_F(TrafficCollection, AReplyAfterALostEntryStartsAfresh) {
    collector.Add(Entry(1, 4, kUser, 0), kUser);
    collector.Add(Entry(2, 4, 200, 1), kUser);
    // entry 3 lost; the next reply begins
    collector.Add(Entry(1, 3, kUser, 0), kUser);
    collector.Add(Entry(2, 3, 210, 7), kUser);
    collector.Add(Entry(3, 3, 211, 8), kUser);
    ASSERT_EQ(Published(copy), 2);
    EXPECT_EQ(copy.entries[0].altitude, 7.0f);
    EXPECT_EQ(copy.entries[1].altitude, 8.0f);
}

// The total is kMaxEntries + 600. The log text shows a list of 2000 and 2599 others, the total
// minus the user. Entries 2 to kMaxEntries + 1 are kept, so the last slot's altitude is
// kMaxEntries + 1.
TEST_F(TrafficCollection, MoreAircraftThanTheListHoldsKeepsTheFirstOnes) {
    TestSupport::LogCapture log;
    const DWORD total = TrafficList::kMaxEntries + 600;
    collector.Add(Entry(1, total, kUser, 0), kUser);
    for (DWORD n = 2; n <= total; ++n) collector.Add(Entry(n, total, 1000 + n, n), kUser);
    ASSERT_EQ(Published(copy), TrafficList::kMaxEntries);
    EXPECT_EQ(copy.entries[0].altitude, 2.0f);
    EXPECT_EQ(copy.entries[TrafficList::kMaxEntries - 1].altitude, static_cast<float>(TrafficList::kMaxEntries + 1));
    EXPECT_TRUE(log.Contains("ZEL keeps the first 2000 of 2599 aircraft in range"));
    // The next reply is collected normally.
    collector.Add(Entry(1, 2, kUser, 0), kUser);
    collector.Add(Entry(2, 2, 9, 42), kUser);
    ASSERT_EQ(Published(copy), 1);
    EXPECT_EQ(copy.entries[0].altitude, 42.0f);
}

}  // namespace
