// Altitude constraints of route legs in the pilot's notation, the table of every restriction
// kind around the transition altitude.
#include <gtest/gtest.h>

#include "plugins/kov/pages/constraint_text.h"
#include "varnel/route_leg.h"

namespace {

RouteLeg Leg(int32_t restriction, float altitude, float lower, float upper) {
    RouteLeg leg;
    leg.altitudeRestriction = restriction;
    leg.altitudeConstraint = altitude;
    leg.altitudeLower = lower;
    leg.altitudeUpper = upper;
    return leg;
}

TEST(AltitudeConstraintText, EveryRestrictionKind) {
    struct Case {
        RouteLeg leg;
        float transition;
        const char* text;
    };
    const Case cases[] = {
        {RouteLeg(), 18000, "-----"},
        {Leg(kRestrictionNone, 520, 520, 520), 18000, "  520"},
        {Leg(kRestrictionAt, 5000, 5000, 5000), 18000, " 5000"},
        {Leg(kRestrictionAbove, 2500, 2500, 2500), 18000, " 2500A"},
        {Leg(kRestrictionBelow, 10000, 10000, 10000), 18000, "10000B"},
        {Leg(kRestrictionAbove, 24000, 24000, 24000), 18000, "FL240A"},
        {Leg(kRestrictionAt, 18000, 18000, 18000), 18000, "18000"},
        {Leg(kRestrictionAt, 8000, 8000, 8000), 5000, "FL080"},
        {Leg(kRestrictionBelow, 0, 0, 0), 18000, "-----"},
        // A window: upper limit first, each with its letter, flight levels by each limit.
        {Leg(kRestrictionBetween, 3000, 2000, 3000), 18000, "3000B 2000A"},
        {Leg(kRestrictionBetween, 24000, 24000, 26000), 18000, "FL260B FL240A"},
        {Leg(kRestrictionBetween, 20000, 17000, 20000), 18000, "FL200B 17000A"},
        // Degenerate windows: a single altitude, or a ceiling with nothing below.
        {Leg(kRestrictionBetween, 4000, 4000, 4000), 18000, " 4000"},
        {Leg(kRestrictionBetween, 0, 0, 6000), 18000, " 6000B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PEX::AltitudeConstraintText(c.leg, c.transition), c.text);
    }
}

}  // namespace
