// Airport lookups, runway and parking details, and the repositioning sequence with its geometry.
#include <cmath>

#include "tests/tav/command_fixture.h"
#include "plugins/tav/reposition.h"
#include "shared/geo/earth_radius.h"
#include "varnel/data_sim_commands.h"

namespace {

using TavTest::CommandTest;

// Great-circle distance in nautical miles and initial bearing in degrees from point 1 to 2.
double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    // Haversine formula on a sphere with radius Geo::kSceneryEarthRadiusNm, in nautical miles.
    const double r = M_PI / 180.0;
    double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
    double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
    return 2 * Geo::kSceneryEarthRadiusNm * std::asin(std::sqrt(h));
}
double BearingDeg(double lat1, double lon1, double lat2, double lon2) {
    const double r = M_PI / 180.0;
    double y = std::sin((lon2 - lon1) * r) * std::cos(lat2 * r);
    double x = std::cos(lat1 * r) * std::sin(lat2 * r) - std::sin(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
    // atan2 returns -180 to 180; adding 360 and taking fmod maps the result to [0, 360).
    return std::fmod(std::atan2(y, x) / r + 360.0, 360.0);
}

TEST_F(CommandTest, AirportInfoListsRunwaysAndOptions) {
    lppt->elevation = 374.0f;
    runway03->length = 3805.0f;
    runway03->ilsFrequency = 109.5f;
    runway03->localizerHeading = 21.0f;
    // The lowercase "lppt" still finds LPPT. Runway 21 keeps its unset fields, which print as
    // 0.000000. ilsBearing reports the localizer heading, and the airport also appears as its own
    // option.
    std::string reply = Ask("command=getAptInfo&value=lppt");
    EXPECT_EQ(reply,
              "<airport><id>LPPT</id><name>Lisboa</name><latitude>38.781300</latitude>"
              "<longitude>-9.135900</longitude><elevation>374.000000</elevation>"
              "<runway><id>03</id><latitude>38.763800</latitude><longitude>-9.145400</longitude>"
              "<elevation>0.000000</elevation><length>3805.000000</length><bearing>21.000000</bearing>"
              "<ilsFreq>109.500000</ilsFreq><ilsBearing>21.000000</ilsBearing></runway>"
              "<runway><id>21</id><latitude>38.799500</latitude><longitude>-9.125800</longitude>"
              "<elevation>0.000000</elevation><length>0.000000</length><bearing>201.000000</bearing>"
              "<ilsFreq>0.000000</ilsFreq><ilsBearing>0.000000</ilsBearing></runway>"
              "<option>LPPT</option><optionDesc>Lisboa</optionDesc></airport>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
}

TEST_F(CommandTest, AirportSearchStopsAtElevenOptions) {
    // LP10 to LP24 and the fixture's LPPT give 16 names that start with LP, and the reply lists
    // only 11. The names carry & and < to check escaping. XLPA contains LP but does not start with
    // it.
    for (int i = 0; i < 15; ++i) database.AddAirport("LP" + std::to_string(10 + i), "Field & <" + std::to_string(i) + ">", 0, 0);
    database.AddAirport("XLPA", "not a match", 0, 0);
    std::string reply = Ask("command=getAptInfo&value=lp");
    size_t options = 0;
    for (size_t at = reply.find("<option>"); at != std::string::npos; at = reply.find("<option>", at + 1)) ++options;
    EXPECT_EQ(options, 11u);
    // "LP" matches no airport exactly, so no airport block is returned.
    EXPECT_EQ(reply.find("<id>"), std::string::npos) << "LP itself is no airport";
    EXPECT_NE(reply.find("<option>LPPT</option>"), std::string::npos);
    EXPECT_EQ(reply.find("XLPA"), std::string::npos);
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
    // A search without an exact match leaves no airport selected for the later runway and parking
    // commands.
    EXPECT_EQ(Ask("command=getRwyParkList"), "<airport></airport>") << "no airport stays selected";
}

TEST_F(CommandTest, RunwayAndParkingNeedASelectedAirport) {
    // Before any getAptInfo, the list is an empty element and both detail lookups return an empty
    // string.
    EXPECT_EQ(Ask("command=getRwyParkList"), "<airport></airport>");
    EXPECT_EQ(Ask("command=getRwyInfo&value=03"), "");
    EXPECT_EQ(Ask("command=getParkingInfo&value=G12"), "");
    Ask("command=getAptInfo&value=LPPT");
    gate->name = "Gate <12> & co";
    gate->pushback = 3;
    gate->radius = 24.0f;
    std::string list = Ask("command=getRwyParkList");
    EXPECT_EQ(list,
              "<airport><runway>03</runway><runway>21</runway><parking>G12</parking>"
              "<parkingDesc>Gate &lt;12&gt; &amp; co</parkingDesc></airport>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(list));
    // The lowercase "g12" finds G12. The fields come from the fixture's gate, and pushback 3
    // appears as "Left and Right".
    EXPECT_EQ(Ask("command=getParkingInfo&value=g12"),
              "<parking><id>G12</id><latitude>38.770000</latitude><longitude>-9.130000</longitude>"
              "<elevation>0.000000</elevation><radius>24.000000</radius><heading>135.000000</heading>"
              "<pushback>Left and Right</pushback></parking>");
    // "3" does not find "03", so designators must be given with the leading zero.
    EXPECT_EQ(Ask("command=getRwyInfo&value=3"), "");
}

TEST_F(CommandTest, SameDesignatorTwiceReportsTheLater) {
    // A second runway 03, with heading 30, is added after the fixture's. The reply shows 30.
    database.AddRunway(lppt, "03", 1.0, 2.0, 30.0f);
    Ask("command=getAptInfo&value=LPPT");
    std::string reply = Ask("command=getRwyInfo&value=03");
    EXPECT_NE(reply.find("<bearing>30.000000</bearing>"), std::string::npos) << reply;
}

// Runs the queue to its end; the position writes and the simulation commands in order.
struct SequenceLog {
    std::vector<int32_t> ids;
    std::vector<DataSetPosition> positions;
};

class RepositionTest : public CommandTest {
protected:
    // Runs at least two steps even when nothing is queued, up to 1000 steps while anything
    // remains, then five more. Records are read from the bus after ClearSent, so only this run's
    // sends are counted, in the order they were sent.
    SequenceLog RunQueue(float dt) {
        bus.ClearSent();
        for (int step = 0; step < 1000 && (tav.QueuedCount() > 0 || step < 2); ++step) tav.Step(dt);
        for (int extra = 0; extra < 5; ++extra) tav.Step(dt);
        SequenceLog out;
        for (const TavTest::SentRecord& r : bus.Sent()) out.ids.push_back(r.id);
        out.positions = bus.SentAs<DataSetPosition>(kDataSetPosition);
        return out;
    }
};

TEST_F(RepositionTest, ThresholdOnTheGround) {
    EXPECT_EQ(Ask("command=setPos&value=LPPT_03_x_0"), "");
    // The 204 entries send 201 position writes and 2 simulation commands. The second command comes
    // after the first position write.
    EXPECT_EQ(tav.QueuedCount(), 204u);
    SequenceLog run = RunQueue(0.02f);
    ASSERT_EQ(run.positions.size(), 201u);
    EXPECT_EQ(run.ids[0], kDataSimulationCommand);
    EXPECT_EQ(run.ids[1], kDataSetPosition);
    EXPECT_EQ(run.ids[2], kDataSimulationCommand);
    auto commands = bus.SentAs<DataSimulationCommand>(kDataSimulationCommand);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].command, 1);
    EXPECT_EQ(commands[1].command, 8);
    // The last write puts the aircraft on the threshold of runway 03: on the ground, stopped, gear
    // down, facing runway heading 21.
    const DataSetPosition& p = run.positions.back();
    EXPECT_NEAR(p.latitude, 38.7638, 1e-7);
    EXPECT_NEAR(p.longitude, -9.1454, 1e-7);
    EXPECT_EQ(p.altitudeAboveGround, 0.0f);
    EXPECT_EQ(p.onGround, 1);
    EXPECT_EQ(p.airspeedTrue, 0.0f);
    EXPECT_EQ(p.gearHandle, 1);
    EXPECT_EQ(p.headingTrue, 21.0f);
}

TEST_F(RepositionTest, TenMilesOutOnTheCentreline) {
    Ask("command=setPos&value=LPPT_03_x_10");
    SequenceLog run = RunQueue(0.02f);
    ASSERT_EQ(run.positions.size(), 201u);
    const DataSetPosition& p = run.positions[0];
    // The first write is 10 NM from the threshold, and the bearing from it to the threshold is 21,
    // so it lies on the extended centreline before the runway.
    EXPECT_NEAR(DistanceNm(p.latitude, p.longitude, 38.7638, -9.1454), 10.0, 0.01);
    EXPECT_NEAR(BearingDeg(p.latitude, p.longitude, 38.7638, -9.1454), 21.0, 0.1);
    // 3180 is 10 × 318, the same per-mile factor that the offset localizer test checks.
    EXPECT_EQ(p.altitudeAboveGround, 3180.0f);
    EXPECT_EQ(p.headingTrue, 21.0f);
    EXPECT_EQ(p.airspeedTrue, 190.0f);
    EXPECT_EQ(p.flapsHandleIndex, 1);
    EXPECT_EQ(p.gearHandle, 0);
    EXPECT_EQ(p.onGround, 0);
    EXPECT_EQ(p.pitch, -5.0f);
}

TEST_F(RepositionTest, SleepHoldsTheQueueForASecondOfSteps) {
    Ask("command=setPos&value=LPPT_03_x_3");
    // 0.25 s steps: the sleep takes four steps, during which nothing is written.
    size_t writesBefore = 0;
    int steps = 0;
    // Steps run until 101 position writes have been sent. Then four 0.25 s steps, one second in
    // all, send nothing, and the fifth sends one record.
    for (; steps < 500 && bus.SentAs<DataSetPosition>(kDataSetPosition).size() < 101; ++steps) tav.Step(0.25f);
    writesBefore = bus.Sent().size();
    for (int i = 0; i < 4; ++i) tav.Step(0.25f);
    EXPECT_EQ(bus.Sent().size(), writesBefore);
    tav.Step(0.25f);
    EXPECT_EQ(bus.Sent().size(), writesBefore + 1);
}

TEST_F(RepositionTest, UnlistedDistanceUsesTheLastRow) {
    Ask("command=setPos&value=LPPT_21_x_4");
    // 4 NM is not a listed distance. A line is logged, and the speed 220 and gear up come from the
    // table's last row, yet the position is still 4 NM from the runway 21 threshold.
    EXPECT_TRUE(log.Contains("Incorrect distance."));
    SequenceLog run = RunQueue(0.02f);
    ASSERT_FALSE(run.positions.empty());
    EXPECT_EQ(run.positions[0].airspeedTrue, 220.0f);
    EXPECT_EQ(run.positions[0].gearHandle, 0);
    EXPECT_NEAR(DistanceNm(run.positions[0].latitude, run.positions[0].longitude, 38.7995, -9.1258), 4.0, 0.01);
}

TEST_F(RepositionTest, ParkingSpotWithItsHeading) {
    // For a parking spot, the first write uses the gate's own position and heading from the
    // fixture.
    Ask("command=setPos&value=LPPT_G12_x_0");
    SequenceLog run = RunQueue(0.02f);
    ASSERT_FALSE(run.positions.empty());
    EXPECT_NEAR(run.positions[0].latitude, 38.77, 1e-7);
    EXPECT_EQ(run.positions[0].headingTrue, 135.0f);
}

// Signed distance in nautical miles of point P from the great circle through L with the course
// (positive right of it).
double CrossTrackNm(double latL, double lonL, double courseDeg, double latP, double lonP) {
    // Cross-track formula: asin(sin(angular distance) × sin(bearing to P − course)), scaled back
    // to nautical miles.
    double d = DistanceNm(latL, lonL, latP, lonP) / Geo::kSceneryEarthRadiusNm;
    double angle = (BearingDeg(latL, lonL, latP, lonP) - courseDeg) * M_PI / 180.0;
    return std::asin(std::sin(d) * std::sin(angle)) * Geo::kSceneryEarthRadiusNm;
}

TEST_F(RepositionTest, OffsetLocalizerCourseMeasuredFromTheThreshold) {
    // LPPT 03: threshold (38.7638, -9.1454), runway heading 21; a localiser on course 25 whose
    // line passes 0.1 NM left of the threshold, its antenna 2 NM beyond it.
    double latL = 0, lonL = 0;
    {
        bool known;
        // The point beside the threshold is 0.1 NM away on bearing 115 (course + 90). The antenna
        // is then placed along course 25 with distance -2 NM. The assert checks that the threshold
        // ends up 0.1 NM right of the localizer line.
        DataSetPosition beside = Tav::ApproachPosition(38.7638, -9.1454, 25.0f + 90.0f, 0.1f, &known);
        DataSetPosition antenna = Tav::ApproachPosition(beside.latitude, beside.longitude, 25.0f, -2.0f, &known);
        latL = antenna.latitude;
        lonL = antenna.longitude;
    }
    ASSERT_NEAR(CrossTrackNm(latL, lonL, 25.0, 38.7638, -9.1454), 0.1, 1e-3);
    runway03->ilsFrequency = 110.1f;
    runway03->localizerHeading = 25.0f;
    runway03->ilsLatitude = latL;
    runway03->ilsLongitude = lonL;
    for (float distanceNm : {3.0f, 5.0f, 10.0f}) {
        Ask("command=setPos&value=LPPT_03_x_" + std::to_string(static_cast<int>(distanceNm)));
        SequenceLog run = RunQueue(0.02f);
        ASSERT_FALSE(run.positions.empty());
        const DataSetPosition& p = run.positions[0];
        EXPECT_EQ(p.headingTrue, 25.0f);
        // On the localiser's course, the distance counted from the threshold (abeam on the course).
        EXPECT_NEAR(CrossTrackNm(latL, lonL, 25.0, p.latitude, p.longitude), 0.0, 1e-4) << distanceNm;
        // For 3 NM, for example, the position is hypot(3, 0.1), about 3.0017 NM, from the
        // threshold and 5 NM from the antenna, at 954 ft.
        EXPECT_NEAR(DistanceNm(p.latitude, p.longitude, 38.7638, -9.1454), std::hypot(distanceNm, 0.1), 1e-3)
            << distanceNm;
        EXPECT_NEAR(DistanceNm(p.latitude, p.longitude, latL, lonL), distanceNm + 2.0, 1e-3) << distanceNm;
        EXPECT_EQ(p.altitudeAboveGround, distanceNm * 318.0f);
    }
}

TEST_F(RepositionTest, CoursesAreComparedAcrossNorth) {
    // Runway and localiser a fraction of a degree apart across 360: the runway's own course from
    // its threshold. Three degrees apart across 360: the localiser's.
    struct Case {
        float runwayHeading, localizerHeading, expectedCourse;
    };
    // The differences are 0.7, 0.7, 3, 0.8 and 1.5 degrees. The first, second and fourth keep the
    // runway heading; the third and fifth take the localizer course.
    const Case cases[] = {
        {359.6f, 0.3f, 359.6f}, {0.3f, 359.6f, 0.3f}, {359.0f, 2.0f, 2.0f}, {21.0f, 21.8f, 21.0f}, {21.0f, 22.5f, 22.5f},
    };
    runway03->ilsFrequency = 110.1f;
    // The antenna sits on the threshold, so every case is placed 5 NM from the threshold along the
    // chosen course.
    runway03->ilsLatitude = 38.7638;
    runway03->ilsLongitude = -9.1454;
    for (const Case& c : cases) {
        runway03->heading = c.runwayHeading;
        runway03->localizerHeading = c.localizerHeading;
        Ask("command=setPos&value=LPPT_03_x_5");
        SequenceLog run = RunQueue(0.02f);
        ASSERT_FALSE(run.positions.empty());
        const DataSetPosition& p = run.positions[0];
        EXPECT_EQ(p.headingTrue, c.expectedCourse) << c.runwayHeading << " / " << c.localizerHeading;
        EXPECT_NEAR(DistanceNm(p.latitude, p.longitude, 38.7638, -9.1454), 5.0, 1e-3);
        // remainder folds the bearing difference into -180 to 180, so bearings on either side of
        // north compare correctly.
        EXPECT_LT(std::fabs(std::remainder(BearingDeg(p.latitude, p.longitude, 38.7638, -9.1454) - c.expectedCourse, 360.0)),
                  0.1);
    }
    // The difference is the smallest angle either way, so it is symmetric, and -5 and 715 give the
    // same direction.
    EXPECT_EQ(Tav::CourseDifferenceDeg(359.6f, 0.3f), Tav::CourseDifferenceDeg(0.3f, 359.6f));
    EXPECT_NEAR(Tav::CourseDifferenceDeg(359.6f, 0.3f), 0.7f, 1e-4f);
    EXPECT_NEAR(Tav::CourseDifferenceDeg(10.0f, 190.0f), 180.0f, 1e-4f);
    EXPECT_NEAR(Tav::CourseDifferenceDeg(-5.0f, 715.0f), 0.0f, 1e-3f);
}

TEST_F(RepositionTest, SpecialCourseForMadeira) {
    // At 7 NM, LPMA runway 05 gets heading 20 instead of the runway's 52, still 7 NM from the
    // threshold. At 0 NM, the runway heading applies.
    Airport* lpma = database.AddAirport("LPMA", "Madeira", 32.69, -16.77);
    database.AddRunway(lpma, "05", 32.68, -16.78, 52.0f);
    Ask("command=setPos&value=LPMA_05_x_7");
    SequenceLog run = RunQueue(0.02f);
    ASSERT_FALSE(run.positions.empty());
    EXPECT_EQ(run.positions[0].headingTrue, 20.0f);
    EXPECT_NEAR(DistanceNm(run.positions[0].latitude, run.positions[0].longitude, 32.68, -16.78), 7.0, 1e-3);
    Ask("command=setPos&value=LPMA_05_x_0");
    run = RunQueue(0.02f);
    ASSERT_FALSE(run.positions.empty());
    EXPECT_EQ(run.positions[0].headingTrue, 52.0f);
}

TEST_F(RepositionTest, NothingQueuedWithoutAPlace) {
    // The values are: too few fields, too many, an unknown airport, an unknown runway, and a lone
    // underscore. Each one returns an empty reply and queues nothing.
    for (const char* value : {"LPPT_03_x", "LPPT_03_x_0_1", "XXXX_03_x_0", "LPPT_99_x_0", "_"}) {
        EXPECT_EQ(Ask(std::string("command=setPos&value=") + value), "") << value;
        EXPECT_EQ(tav.QueuedCount(), 0u) << value;
    }
    EXPECT_TRUE(log.Contains("Unable to parse setPos request"));
}

}  // namespace
