// The classification rules as tables: every class boundary, the rate rule, and what each class
// change announces; plus the great-circle distance they are measured with.
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/welm/traffic_classifier.h"
#include "varnel/data_traffic.h"

namespace {

using namespace Welm;

// Each limit is checked on both sides: distances count as inside when equal (6.0 NM is proximate,
// 6.0001 NM other), while heights count as inside only below the limit (1199.9 ft proximate, 1200
// ft no rule).
TEST(TrafficClassifier, ClassBoundaries) {
    struct Case {
        double distanceNm;
        double differenceFt;
        int32_t expected;
        const char* why;
    } cases[] = {
        {6.0001, 0.0, kThreatOther, "just beyond 6 NM, whatever the height"},
        {40.0, 0.0, kThreatOther, "far away"},
        {6.0, 0.0, kThreatProximate, "exactly 6 NM is not beyond it"},
        {5.0, 1000.0, kThreatProximate, "5 NM, 1000 ft"},
        {5.0, 1199.9, kThreatProximate, "just inside the proximate height"},
        {5.0, 1200.0, kNoRuleDecides, "proximate height reached, too far for the closer rules"},
        {3.3001, 800.0, kThreatProximate, "just beyond 3.3 NM"},
        {3.3, 800.0, kThreatTrafficAdvisory, "exactly 3.3 NM is traffic"},
        {2.5, 800.0, kThreatTrafficAdvisory, "2.5 NM, 800 ft"},
        {2.5, 849.9, kThreatTrafficAdvisory, "just inside the traffic height"},
        {2.5, 850.0, kNoRuleDecides, "traffic height reached, too far for a resolution"},
        {2.5, 100.0, kThreatTrafficAdvisory, "beyond 2.1 NM even a close height is only traffic"},
        {2.1001, 500.0, kThreatTrafficAdvisory, "just beyond 2.1 NM"},
        {2.1, 500.0, kThreatResolutionAdvisory, "exactly 2.1 NM with 500 ft"},
        {2.0, 599.9, kThreatResolutionAdvisory, "just inside the resolution height"},
        {2.0, 600.0, kNoRuleDecides, "resolution height reached"},
        {2.0, 900.0, kNoRuleDecides, "close by but well apart in height"},
        {0.0, 0.0, kThreatResolutionAdvisory, "same place, same height"},
    };
    for (const Case& c : cases) {
        // RuleClass alone must give kNoRuleDecides for the rows where no rule applies.
        EXPECT_EQ(RuleClass(c.distanceNm, c.differenceFt), c.expected) << c.why;
        for (int32_t previous : {0, 1, 2, 3}) {
            // Where no rule decides, ClassifyTarget must hand back whatever previous class it was
            // given, checked for each of 0 to 3; every other row must ignore the previous class.
            int32_t expected = c.expected == kNoRuleDecides ? previous : c.expected;
            EXPECT_EQ(ClassifyTarget(c.distanceNm, c.differenceFt, previous), expected) << c.why << ", was " << previous;
        }
    }
}

// 2500 ft/min comes only for 1.4 NM with 250 ft and anything closer; moving out to 1.5 NM or apart
// to 300 ft drops it to 1500, as does 2 NM with 500 ft.
TEST(TrafficClassifier, RateRule) {
    struct Case {
        double distanceNm;
        double differenceFt;
        float expected;
    } cases[] = {
        {1.4, 250.0, 2500.0f}, {0.0, 0.0, 2500.0f}, {1.5, 250.0, 1500.0f},
        {1.4, 300.0, 1500.0f}, {2.0, 500.0, 1500.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvisoryRate(c.distanceNm, c.differenceFt), c.expected) << c.distanceNm << " NM " << c.differenceFt << " ft";
}

TEST(TrafficClassifier, AnnouncementsOfClassChanges) {
    // None marks rows where nothing may be played; it lies outside the advisory values the rows
    // compare against.
    constexpr int None = -1;
    struct Case {
        int32_t previous, current;
        float rate, targetRate, ownFpm;
        bool above;
        int expected;  // advisory or None
        bool newRate;
        // Entering the resolution class compares ownFpm with rate (1000 against 1500 asks for a
        // climb, an equal 1500 already counts as maintain), and above picks the crossing variant;
        // staying in it compares rate with targetRate: up gives increase, down adjust, equal
        // silence.
        const char* why;
    } cases[] = {
        {0, 1, 1500, 0, 0, false, None, false, "proximate is silent"},
        {1, 0, 1500, 0, 0, false, None, false, "leaving proximate is silent"},
        {0, 2, 1500, 0, 0, false, kAdvisoryTraffic, false, "other to traffic"},
        {1, 2, 1500, 0, 0, false, kAdvisoryTraffic, false, "proximate to traffic"},
        {2, 2, 1500, 0, 0, false, None, false, "traffic stays: said once"},
        {2, 1, 1500, 0, 0, false, None, false, "leaving traffic is silent"},
        {2, 0, 1500, 0, 0, false, None, false, "leaving traffic for other is silent"},
        {3, 2, 1500, 1500, 0, false, kAdvisoryClearConflict, false, "resolution to traffic"},
        {3, 1, 1500, 1500, 0, false, kAdvisoryClearConflict, false, "resolution to proximate"},
        {3, 0, 1500, 1500, 0, false, kAdvisoryClearConflict, false, "resolution to other"},
        {2, 3, 1500, 0, 1000, true, kAdvisoryClimbCrossingClimb, true, "climbing too slowly, intruder above"},
        {0, 3, 1500, 0, 1000, false, kAdvisoryClimb, true, "climbing too slowly, intruder below"},
        {1, 3, 2500, 0, 1500, false, kAdvisoryClimb, true, "1500 ft/min is below a 2500 rate"},
        {2, 3, 1500, 0, 1500, false, kAdvisoryMaintainVerticalSpeed, true, "already at the rate, intruder below"},
        {2, 3, 1500, 0, 3000, true, kAdvisoryMaintainVerticalSpeedCrossing, true, "above the rate, intruder above"},
        {3, 3, 2500, 1500, 1000, true, kAdvisoryIncreaseClimb, false, "the rate went up"},
        {3, 3, 1500, 2500, 1000, true, kAdvisoryAdjustVerticalSpeed, false, "the rate went down"},
        {3, 3, 1500, 1500, 1000, true, None, false, "same rate: silent"},
    };
    for (const Case& c : cases) {
        Announcement said = Announce(c.previous, c.current, c.rate, c.targetRate, c.ownFpm, c.above);
        // newRate is expected true only on entering the resolution class, never while staying in
        // it.
        EXPECT_EQ(said.play, c.expected != None) << c.why;
        // The advisory field is compared only when something was played; when play is false its
        // value isn't checked.
        if (said.play && c.expected != None) {
            EXPECT_EQ(said.advisory, c.expected) << c.why;
        }
        EXPECT_EQ(said.newRate, c.newRate) << c.why;
    }
}

TEST(TrafficClassifier, GreatCircleDistance) {
    // Due north the distance is the arc: R times the latitude difference in radians.
    EXPECT_NEAR(GreatCircleDistanceNm(47.0, 8.0, 48.0, 8.0), Geo::kEarthRadiusNm * Geo::kDegToRad, 1e-9);
    // Along the equator one degree of longitude is the same arc as one degree of latitude, since
    // the cosine of 0 is 1.
    EXPECT_NEAR(GreatCircleDistanceNm(0.0, 0.0, 0.0, 1.0), Geo::kEarthRadiusNm * Geo::kDegToRad, 1e-9);
    // Along a parallel the distance shrinks with the cosine of the latitude (small arcs).
    EXPECT_NEAR(GreatCircleDistanceNm(60.0, 0.0, 60.0, 0.01), Geo::kEarthRadiusNm * Geo::kDegToRad * 0.01 * 0.5, 1e-6);
    // Identical points must give exactly zero, not a small rounding remainder.
    EXPECT_EQ(GreatCircleDistanceNm(47.0, 8.0, 47.0, 8.0), 0.0);
    // The distance must be the same in either direction, to the last bit.
    EXPECT_DOUBLE_EQ(GreatCircleDistanceNm(47.0, 8.0, 46.5, 9.0), GreatCircleDistanceNm(46.5, 9.0, 47.0, 8.0));
    // Antipodes: half the circumference, never NaN from rounding.
    EXPECT_NEAR(GreatCircleDistanceNm(10.0, 20.0, -10.0, -160.0), Geo::kEarthRadiusNm * M_PI, 1e-3);
    // Pole to pole along a meridian is also half the circumference, another case where rounding
    // could push the arc's argument past its range.
    EXPECT_NEAR(GreatCircleDistanceNm(90.0, 0.0, -90.0, 0.0), Geo::kEarthRadiusNm * M_PI, 1e-3);
}

// The range ends themselves (-90, -180, -1000 ft) are accepted; NaN or an infinity in any
// coordinate, a latitude of 95 or a longitude of 1e9 is refused.
TEST(TrafficClassifier, UsablePositions) {
    struct Case {
        double latitude, longitude, altitude;
        bool usable;
        const char* why;
    } cases[] = {
        {47.0, 8.0, 10000.0, true, "ordinary"},
        {-90.0, -180.0, -1000.0, true, "the ranges' ends"},
        {NAN, 8.0, 10000.0, false, "latitude NaN"},
        {47.0, NAN, 10000.0, false, "longitude NaN"},
        {47.0, 8.0, NAN, false, "altitude NaN"},
        {47.0, 8.0, INFINITY, false, "altitude infinite"},
        {-INFINITY, 8.0, 0.0, false, "latitude infinite"},
        {95.0, 8.0, 0.0, false, "latitude past the pole"},
        {47.0, 1e9, 0.0, false, "longitude far out of range"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUsablePosition(c.latitude, c.longitude, c.altitude), c.usable) << c.why;
}

}  // namespace
