// The weather request against simhost: the observation text at the aircraft, the precipitation
// grid as simhost's clouds times the precipitation rate, smoothed, and replies that do not hold
// what they claim.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/zel_caches/direct_link.h"
#include "plugins/zel/flight_variables.h"
#include "plugins/zel/grid_blur.h"
#include "tests/support/log_capture.h"
#include "simhost/weather.h"
#include "plugins/zel/weather_data_request.h"
#include "plugins/zel/world_queries.h"

namespace ZelCacheTest {

namespace {

using namespace Zel;

// The same theme is loaded into the local simhost weather and asked of the simulator in SetUp, so
// the clouds that Expected reads and the clouds the request is answered with come from one storm.
const char* const kTheme = "weather/themes/bldstorm";

class WeatherRequest : public DirectLink {
protected:
    void SetUp() override {
        DirectLink::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // against weather that has no theme.
        ASSERT_TRUE(local.SetTheme(kTheme));
        SimConnect_WeatherSetModeGlobal(handle);
        SimConnect_WeatherSetModeTheme(handle, kTheme);
        request = Add(std::make_shared<WeatherDataRequest>(handle, record, caches, Clock()));
        // The 0.6 set here is the rate that Expected multiplies into every cell, so the two must
        // change together.
        record.Set(kAmbientPrecipRate, 0.6f);
    }
    // True only when AnswerWeatherQuery sets the result to 1 for the aircraft's position; the
    // snapshot lands in buffer.
    bool Query(float range) {
        DataWeatherQuery query;
        query.buffer = buffer.get();
        query.range = range;
        AnswerWeatherQuery(caches, RecordDegrees(record, kPlaneLatitude), RecordDegrees(record, kPlaneLongitude),
                           query);
        return query.result == 1;
    }
    /// The level's picture as simhost's clouds give it for the tiles the request asks for.
    std::vector<float> Expected(const WeatherSnapshot& s, float altitudeFt) {
        // Four 64 by 64 tiles make a 2 by 2 block, 128 samples on a side.
        const int n = 128, cells = 64;
        std::vector<float> grid(n * n);
        // Each tile spans half the extent: for an extent of 2.5 a tile is 1.25 wide, from centre −
        // 1.25 to the centre, then from the centre to centre + 1.25.
        double c = static_cast<double>(s.extent) / 2;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                double lat0 = s.centreLatitude - s.extent / 2.0 + row * c;
                double lon0 = s.centreLongitude - s.extent / 2.0 + column * c;
                // The bounds are narrowed to float before the cell centres are taken, so the
                // expected positions carry the same rounding as tile bounds held in floats.
                float minLat = static_cast<float>(lat0), maxLat = static_cast<float>(lat0 + c);
                float minLon = static_cast<float>(lon0), maxLon = static_cast<float>(lon0 + c);
                // The clouds are read in a band from 500 ft below to 500 ft above the given
                // altitude.
                float minAlt = static_cast<float>(altitudeFt - 500.0), maxAlt = static_cast<float>(altitudeFt + 500.0);
                for (int r = 0; r < cells; ++r) {
                    // Cells are sampled at their centres: with 64 cells, r = 0 sits 0.5/64 of the
                    // way up the tile.
                    double lat = minLat + (maxLat - minLat) * (r + 0.5) / cells;
                    for (int k = 0; k < cells; ++k) {
                        double lon = minLon + (maxLon - minLon) * (k + 0.5) / cells;
                        uint8_t density = local.CloudDensity(lat, lon, minAlt, maxAlt);
                        // Tile (row 1, column 0), cell (3, 5) lands at index (64 + 3) · 128 + 5 =
                        // 8581.
                        grid[(row * cells + r) * n + column * cells + k] = 0.6f * 0.5f * density;
                    }
                }
            }
        }
        std::vector<float> scratch;
        // The same smoothing the request applies runs over the whole 128 by 128 picture, with
        // scratch as its work space.
        SmoothGrid(grid, scratch, n);
        return grid;
    }

    std::shared_ptr<WeatherDataRequest> request;
    std::unique_ptr<WeatherSnapshot> buffer = std::make_unique<WeatherSnapshot>();
    SimHost::Weather local;
};

TEST_F(WeatherRequest, ObservationTextIsSimhostsObservation) {
    Place(46.8, 9.6, 5000.0f);
    // The test pumps in 0.1 s steps until any text arrives, then checks it against simhost's
    // observation at the placed point and altitude.
    ASSERT_TRUE(PumpUntil([&] { return !caches.WeatherText().empty(); }, 0.1));
    EXPECT_EQ(caches.WeatherText(), local.ObservationText(46.8, 9.6, 5000.0));
}

TEST_F(WeatherRequest, PrecipitationGridsAreSimhostsCloudsTimesTheRateSmoothed) {
    Place(46.8, 9.6, 5000.0f);
    // Nothing is published before the first pump, so the query fails.
    EXPECT_FALSE(Query(5000.0f));
    ASSERT_TRUE(PumpUntil([&] { return caches.weather.Level(0).Published() && caches.weather.Level(1).Published() &&
                                       caches.weather.Level(2).Published(); }, 2.0));
    const float extents[] = {2.5f, 1.0f, 0.1f};
    const float ranges[] = {5000.0f, 25.0f, 1.0f};
    for (int level = 0; level < 3; ++level) {
        // Each range picks one level: 5000 gives the 2.5° grid, 25 the 1°, 1 the 0.1°.
        ASSERT_TRUE(Query(ranges[level]));
        EXPECT_EQ(buffer->extent, extents[level]);
        EXPECT_EQ(buffer->size, 128);
        EXPECT_DOUBLE_EQ(buffer->centreLatitude, RecordDegrees(record, kPlaneLatitude));
        std::vector<float> expected = Expected(*buffer, 5000.0f);
        float largest = 0.0f;
        int differing = 0;
        for (int i = 0; i < 128 * 128; ++i) {
            largest = std::max(largest, expected[i]);
            // The tolerance is relative with a floor: an expected 0 allows a difference of 0.001,
            // an expected 50 allows 0.05.
            if (std::fabs(buffer->samples[i] - expected[i]) > 1e-3f * std::max(1.0f, std::fabs(expected[i]))) {
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "level " << level;
        if (level == 0) {
            EXPECT_GT(largest, 0.0f);  // the storm's clouds are in the picture
        }
    }
}

// From the cases, the lower bound never moves; an upper bound of zero or more becomes −0.001 only
// when the lower bound is negative, so −0.5..0.5 becomes −0.5..−0.001, while 0.0..0.5 and
// −1.0..−0.5 stay as they are.
TEST(WeatherBox, ARangeAcrossZeroEndsJustBelowIt) {
    struct Case {
        double lower, upper, expectedUpper;
    };
    const Case cases[] = {{-0.5, 0.5, -0.001}, {-0.5, 0.0, -0.001}, {0.0, 0.5, 0.5}, {0.1, 0.5, 0.5}, {-1.0, -0.5, -0.5}};
    for (const Case& c : cases) {
        double lower = c.lower, upper = c.upper;
        AvoidZeroCrossing(lower, upper);
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.expectedUpper) << c.lower << ".." << c.upper;
    }
}

/// A reply record of type T with extra bytes after its fixed part, in a buffer exactly that long.
template <typename T>
std::vector<uint8_t> Reply(SIMCONNECT_RECV_ID id, size_t header, DWORD request, const void* extra, size_t extraSize) {
    // dwSize is the whole buffer, so a reader that keeps within dwSize sees exactly the extra
    // bytes and no more.
    std::vector<uint8_t> bytes(header + extraSize, 0);
    T head{};
    head.dwSize = static_cast<DWORD>(bytes.size());
    head.dwID = id;
    head.dwRequestID = request;
    // Only up to header bytes of T are copied, and the extra bytes go at header, so they take the
    // place of T's own trailing data.
    std::memcpy(bytes.data(), &head, std::min(header, sizeof(T)));
    if (extraSize > 0) std::memcpy(bytes.data() + header, extra, extraSize);
    return bytes;
}

TEST_F(WeatherRequest, RepliesAreReadOnlyWithinTheirSize) {
    // A request of its own, so its ids are known: registration takes the next request id, the
    // first round's observation none, its four tiles the four after.
    WorldCaches own;
    DWORD observation = NextRequestId() + 1;
    auto mine = std::make_shared<WeatherDataRequest>(handle, record, own, Clock());
    mine->Register();
    Place(46.8, 9.6, 5000.0f);
    DWORD firstTile = NextRequestId() + 1;
    mine->Update();
    auto feed = [&](const std::vector<uint8_t>& bytes) {
        mine->Receive(reinterpret_cast<const SIMCONNECT_RECV*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    };
    TestSupport::LogCapture log;

    // The text starts after the receive header and one DWORD.
    const size_t textAt = sizeof(SIMCONNECT_RECV) + sizeof(DWORD);
    // The reply ends right after these four bytes, without a terminator, so "GLOB" shows that the
    // text was read only up to dwSize.
    const char unterminated[] = {'G', 'L', 'O', 'B'};
    feed(Reply<SIMCONNECT_RECV_WEATHER_OBSERVATION>(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION, textAt, observation,
                                                    unterminated, sizeof(unterminated)));
    EXPECT_EQ(own.WeatherText(), "GLOB");
    feed(Reply<SIMCONNECT_RECV_WEATHER_OBSERVATION>(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION, textAt, observation + 999,
                                                    unterminated, sizeof(unterminated)));
    EXPECT_EQ(own.WeatherText(), "GLOB");  // not ours

    // The cells start after the receive header and two DWORDs.
    const size_t cellsAt = sizeof(SIMCONNECT_RECV) + 2 * sizeof(DWORD);
    std::vector<uint8_t> few(100, 200);
    auto shortTile = Reply<SIMCONNECT_RECV_CLOUD_STATE>(SIMCONNECT_RECV_ID_CLOUD_STATE, cellsAt, firstTile, few.data(),
                                                        few.size());
    // The header claims 4096 cells, but only 100 bytes follow it, so the tile is dropped and
    // logged.
    reinterpret_cast<SIMCONNECT_RECV_CLOUD_STATE*>(shortTile.data())->dwArraySize = 4096;
    feed(shortTile);
    EXPECT_TRUE(log.Contains("ZEL ignored cloud state of 4096 cells in " + std::to_string(shortTile.size()) +
                             " bytes"));
    // This id lies 500 past the first tile and matches no pending tile.
    feed(Reply<SIMCONNECT_RECV_CLOUD_STATE>(SIMCONNECT_RECV_ID_CLOUD_STATE, cellsAt, firstTile + 500, few.data(),
                                            few.size()));
    EXPECT_TRUE(log.Contains("ZEL ignored cloud state for no pending tile", true));
    // Only a bare receive header, shorter than the fixed part of either reply; it is fed once as
    // each type.
    std::vector<uint8_t> stub(sizeof(SIMCONNECT_RECV), 0);
    reinterpret_cast<SIMCONNECT_RECV*>(stub.data())->dwID = SIMCONNECT_RECV_ID_CLOUD_STATE;
    feed(stub);
    reinterpret_cast<SIMCONNECT_RECV*>(stub.data())->dwID = SIMCONNECT_RECV_ID_WEATHER_OBSERVATION;
    feed(stub);
    // No tile was ever taken, so level 0 stays unpublished.
    EXPECT_FALSE(own.weather.Level(0).Published());
}

}  // namespace

}  // namespace ZelCacheTest
