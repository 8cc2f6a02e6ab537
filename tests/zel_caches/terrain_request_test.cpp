// The terrain request against simhost: complete grids equal simhost's own terrain at their
// sample points, a jump of the aircraft starts every level over, and replies that match no tile
// or do not hold what they claim are ignored.
#include <cstring>
#include <memory>
#include <vector>

#include "tests/zel_caches/direct_link.h"
#include "plugins/zel/flight_variables.h"
#include "simhost/terrain.h"
#include "plugins/zel/terrain_data_request.h"
#include "tests/support/log_capture.h"
#include "plugins/zel/world_queries.h"

namespace ZelCacheTest {

namespace {

using namespace Zel;

constexpr double kPi = 3.14159265358979323846;
// A little over the 0.025 s request period: summed steps of exactly the period sometimes fall a
// rounding short of it, and then a pump asks for no tiles.
constexpr double kStep = 0.03;

/// What simhost answers for sample (row, column) of a level centred there, as the tiles ask.
float ExpectedElevation(const SimHost::Terrain& terrain, const TerrainSnapshot& s, int row, int column) {
    const int tile = 10;
    double c = static_cast<double>(s.extent) / (s.size / tile);
    double minLat = s.centreLatitude - s.extent / 2.0 + (row / tile) * c;
    double minLon = s.centreLongitude - s.extent / 2.0 + (column / tile) * c;
    double lat = minLat + ((minLat + c) - minLat) * (row % tile) / (tile - 1);
    double lon = minLon + ((minLon + c) - minLon) * (column % tile) / (tile - 1);
    double ft = terrain.ElevationFt(lat, lon);
    return ft >= -1e-6 && ft <= 30000.0 + 1e-6 ? static_cast<float>(ft) : 0.0f;
}

class TerrainRequest : public DirectLink {
protected:
    void SetUp() override {
        DirectLink::SetUp();
        request = Add(std::make_shared<TerrainDataRequest>(handle, record, caches.terrain, Clock()));
    }
    bool LevelPublished(size_t level) { return caches.terrain.Level(level).Published(); }
    /// Query 61 with the range; the snapshot lands in buffer.
    bool Query(float range) {
        DataTerrainQuery query;
        query.buffer = buffer.get();
        query.range = range;
        query.result = 7;
        AnswerTerrainQuery(caches, RecordDegrees(record, kPlaneLatitude), RecordDegrees(record, kPlaneLongitude),
                           query);
        return query.result == 1;
    }

    std::shared_ptr<TerrainDataRequest> request;
    std::unique_ptr<TerrainSnapshot> buffer = std::make_unique<TerrainSnapshot>();
    SimHost::Terrain terrain;  // simhost without airports: the plain relief
};

TEST_F(TerrainRequest, CompleteGridsHoldSimhostsTerrainAtEverySamplePoint) {
    Place(46.8, 9.6);
    EXPECT_FALSE(Query(1.0f));  // nothing published yet
    ASSERT_TRUE(PumpUntil([&] { return LevelPublished(0) && LevelPublished(1) && LevelPublished(2) &&
                                       LevelPublished(3); }, kStep));
    struct Case {
        float range;
        float extent;
    };
    const Case cases[] = {{5000.0f, 40.0f}, {200.0f, 6.0f}, {30.0f, 1.0f}, {1.0f, 0.1f}};
    const int points[][2] = {{0, 0}, {0, 199}, {199, 0}, {199, 199}, {9, 10}, {100, 100}, {57, 123}, {181, 36}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Query(c.range)) << c.range;
        EXPECT_EQ(buffer->extent, c.extent);
        EXPECT_EQ(buffer->size, 200);
        EXPECT_DOUBLE_EQ(buffer->centreLatitude, RecordDegrees(record, kPlaneLatitude));
        EXPECT_DOUBLE_EQ(buffer->centreLongitude, RecordDegrees(record, kPlaneLongitude));
        for (const auto& p : points) {
            EXPECT_FLOAT_EQ(buffer->samples[p[0] * 200 + p[1]], ExpectedElevation(terrain, *buffer, p[0], p[1]))
                << "extent " << c.extent << " sample " << p[0] << "," << p[1];
        }
    }
    // Rows grow with latitude: the relief is not flat, so the two ends of the coarsest grid differ.
    ASSERT_TRUE(Query(5000.0f));
    EXPECT_NE(buffer->samples[0], buffer->samples[199 * 200 + 199]);
    // Every tile was answered and nothing more is asked for while the aircraft stays.
    EXPECT_TRUE(caches.terrain.Complete());
    PumpUntil([&] { return request->PendingCount() == 0; }, kStep);
    EXPECT_EQ(request->PendingCount(), 0u);
}

TEST_F(TerrainRequest, AJumpOfTwoHundredthsOfARadianStartsEveryLevelOver) {
    Place(46.8, 9.6);
    ASSERT_TRUE(PumpUntil([&] { return LevelPublished(0); }, kStep));
    // A small move is flight, not a jump.
    Place(46.8 + 0.005 * 180 / kPi, 9.6);
    Pump(kStep);
    EXPECT_TRUE(LevelPublished(0));

    double lat = 46.8 + 0.025 * 180 / kPi;
    Place(lat, 9.6);
    Pump(kStep);
    for (size_t level = 0; level < caches.terrain.LevelCount(); ++level) EXPECT_FALSE(LevelPublished(level)) << level;
    EXPECT_FALSE(Query(5000.0f));
    ASSERT_TRUE(PumpUntil([&] { return LevelPublished(0); }, kStep));
    ASSERT_TRUE(Query(5000.0f));
    EXPECT_DOUBLE_EQ(buffer->centreLatitude, RecordDegrees(record, kPlaneLatitude));
    EXPECT_FLOAT_EQ(buffer->samples[57 * 200 + 123], ExpectedElevation(terrain, *buffer, 57, 123));
}

/// A ground information reply of the given shape in a buffer exactly as long as size.
std::vector<uint8_t> GroundReply(DWORD request, DWORD width, DWORD height, DWORD arraySize, size_t samples) {
    const size_t header = sizeof(SIMCONNECT_RECV_GROUND_INFO) - sizeof(SIMCONNECT_DATA_GROUND_INFO);
    std::vector<uint8_t> bytes(header + samples * sizeof(SIMCONNECT_DATA_GROUND_INFO), 0);
    SIMCONNECT_RECV_GROUND_INFO head{};
    head.dwSize = static_cast<DWORD>(bytes.size());
    head.dwID = SIMCONNECT_RECV_ID_GROUND_INFO;
    head.dwRequestID = request;
    head.dwGridWidth = width;
    head.dwGridHeight = height;
    head.dwArraySize = arraySize;
    std::memcpy(bytes.data(), &head, header);
    return bytes;
}

TEST_F(TerrainRequest, RepliesThatMatchNoTileOrHoldTooLittleAreIgnored) {
    Place(46.8, 9.6);
    DWORD first = NextRequestId() + 1;  // the three tiles of the next round take the following ids
    Pump(kStep);
    ASSERT_EQ(request->PendingCount(), 3u);
    TestSupport::LogCapture log;
    auto feed = [&](const std::vector<uint8_t>& bytes) {
        request->Receive(reinterpret_cast<const SIMCONNECT_RECV*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    };
    feed(GroundReply(first + 1000, 10, 10, 100, 100));
    EXPECT_TRUE(log.Contains("ZEL ignored ground information for no pending tile", true));
    EXPECT_EQ(request->PendingCount(), 3u);

    auto shortReply = GroundReply(first, 10, 10, 100, 10);  // claims 100 samples, holds 10
    feed(shortReply);
    EXPECT_TRUE(log.Contains("ZEL ignored ground information of 10 x 10 samples in " +
                             std::to_string(shortReply.size()) + " bytes"));
    feed(GroundReply(first + 1, 4000, 4000, 16000000, 100));
    EXPECT_TRUE(log.Contains("ZEL ignored ground information of 4000 x 4000 samples", true));
    std::vector<uint8_t> stub(sizeof(SIMCONNECT_RECV) + 2, 0);  // shorter than any header
    reinterpret_cast<SIMCONNECT_RECV*>(stub.data())->dwID = SIMCONNECT_RECV_ID_GROUND_INFO;
    feed(stub);
    EXPECT_EQ(request->PendingCount(), 1u);
    // The genuine replies to the two spent ids now match nothing; the third still lands.
    ASSERT_TRUE(PumpUntil([&] { return request->PendingCount() == 0 || caches.terrain.Complete(); }, 0.0));
}

}  // namespace

}  // namespace ZelCacheTest
