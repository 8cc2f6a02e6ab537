// The traffic step over whole lists: an aircraft flown through the classes with the messages it
// triggers, class entries and exits, the flags, lists that shrink or reorder, the inhibitions near
// and on the ground, and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "plugins/welm/traffic_classifier.h"
#include "plugins/welm/traffic_picture.h"

namespace {

using namespace Welm;
using Advisories = std::vector<Advisory>;

// Every entry's offset is measured from this own position, which SetUp restores for each test.
constexpr double kOwnLatitude = 47.0;
constexpr double kOwnLongitude = 8.0;
constexpr float kOwnAltitude = 10000.0f;

// Tests that loop over cases call SetUp again for each case, so the list and picture are rebuilt
// and no class history carries over from one case to the next.
class TrafficPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        own.latitudeDeg = kOwnLatitude;
        own.longitudeDeg = kOwnLongitude;
        own.altitudeFt = kOwnAltitude;
        own.verticalSpeedFpm = 0.0f;
        // 8000 ft radio altitude is above both inhibition heights, so by default every message may
        // be said.
        own.radioAltitudeFt = 8000.0f;
        own.onGround = false;
        list = std::make_unique<TrafficList>();
        picture = std::make_unique<TrafficPicture>();
    }

    /// Entry i `distanceNm` due north of the own aircraft, `aboveFt` higher (negative: lower);
    /// unless given, the aircraft's object id is 100 + i.
    void Place(int i, double distanceNm, double aboveFt, uint32_t objectId = 0) {
        TrafficEntry& entry = list->entries[i];
        entry.objectId = objectId != 0 ? objectId : 100 + static_cast<uint32_t>(i);
        // Dividing by the length of one degree of arc puts the entry due north: 2 NM gives a
        // latitude of 47 + 2 / (kEarthRadiusNm * kDegToRad).
        entry.latitude = kOwnLatitude + distanceNm / (Geo::kEarthRadiusNm * Geo::kDegToRad);
        entry.longitude = kOwnLongitude;
        entry.altitude = static_cast<float>(kOwnAltitude + aboveFt);
        entry.verticalSpeed = 5.0f;
        entry.onGround = 0;
        // The count only grows here: placing entry 0 after entry 1 leaves it at 2, so tests shrink
        // it by writing list->count directly.
        if (list->count <= i) list->count = i + 1;
    }
    /// One step; the messages it announced.
    Advisories Step(bool queried = true) {
        Advisories said;
        // Update returning false fails the test, so tests that expect false call picture->Update
        // themselves.
        EXPECT_TRUE(picture->Update(own, *list, queried, &said));
        return said;
    }
    const DataTraffic& Block() const { return picture->Block(); }
    int32_t ClassOf(int i) const { return Block().targets[i].threatClass; }

    OwnAircraft own;
    std::unique_ptr<TrafficList> list;
    std::unique_ptr<TrafficPicture> picture;
};

TEST_F(TrafficPictureTest, AnIntruderClosingInAndLeaving) {
    // 1000 ft/min is below the 1500 rate, so the resolution later asks for a climb, the crossing
    // variant since the intruder is above.
    own.verticalSpeedFpm = 1000.0f;
    Place(0, 5.0, 1000.0);
    EXPECT_EQ(Step(), Advisories{});
    EXPECT_EQ(ClassOf(0), kThreatProximate);
    EXPECT_EQ(Block().trafficAdvisory, 0);

    Place(0, 2.5, 800.0);
    EXPECT_EQ(Step(), Advisories{kAdvisoryTraffic});
    EXPECT_EQ(ClassOf(0), kThreatTrafficAdvisory);
    EXPECT_EQ(Block().trafficAdvisory, 1);
    EXPECT_EQ(Step(), Advisories{}) << "said once per class change";
    EXPECT_EQ(Block().trafficAdvisory, 1);

    Place(0, 2.0, 500.0);
    EXPECT_EQ(Step(), Advisories{kAdvisoryClimbCrossingClimb});
    EXPECT_EQ(ClassOf(0), kThreatResolutionAdvisory);
    EXPECT_EQ(Block().resolutionAdvisory, 1);
    EXPECT_EQ(Block().trafficAdvisory, 0);
    EXPECT_EQ(Block().targets[0].targetRate, 1500.0f);
    EXPECT_EQ(Block().advisoryRate, 1500.0f);
    EXPECT_EQ(Step(), Advisories{}) << "a steady advisory is silent";

    // Closer and nearer in height: the rate goes up and the message repeats on every step.
    Place(0, 1.4, 250.0);
    // The record's targetRate stays at 1500 while the block's advisoryRate is 2500, so each step
    // sees the rate go up again and repeats the increase.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Step(), Advisories{kAdvisoryIncreaseClimb});
        EXPECT_EQ(Block().targets[0].targetRate, 1500.0f);
        EXPECT_EQ(Block().advisoryRate, 2500.0f);
    }

    // 7 NM is beyond 6 NM, so the aircraft drops straight to other and the resolution ends with a
    // clear of conflict.
    Place(0, 7.0, 250.0);
    EXPECT_EQ(Step(), Advisories{kAdvisoryClearConflict});
    EXPECT_EQ(ClassOf(0), kThreatOther);
    EXPECT_EQ(Block().resolutionAdvisory, 0);
    EXPECT_EQ(Step(), Advisories{});
}

TEST_F(TrafficPictureTest, EnteringAndLeavingEachClass) {
    struct Position {
        double distanceNm, aboveFt;
    };
    // Rows whose `to` point is 2 NM with 900 ft, where no rule decides, keep the class set at
    // `from`: a resolution stays and, its rate falling from 2500 at 1 NM 100 ft to 1500, says
    // adjust; traffic stays silently, and so does other.
    struct Case {
        const char* why;
        Position from, to;
        float ownFpm;
        int32_t expected;
        Advisories said;
    } cases[] = {
        {"other to proximate", {8, 0}, {5, 1000}, 0, kThreatProximate, {}},
        {"proximate to other", {5, 1000}, {6.01, 0}, 0, kThreatOther, {}},
        {"other to traffic", {8, 0}, {3.0, -800}, 0, kThreatTrafficAdvisory, {kAdvisoryTraffic}},
        {"proximate to traffic", {4, 0}, {3.2, 0}, 0, kThreatTrafficAdvisory, {kAdvisoryTraffic}},
        {"traffic to proximate", {3, 0}, {3.4, 0}, 0, kThreatProximate, {}},
        {"traffic to other", {3, 0}, {6.5, 0}, 0, kThreatOther, {}},
        {"traffic to resolution, intruder above", {3, 0}, {2, 500}, 0, kThreatResolutionAdvisory,
         {kAdvisoryClimbCrossingClimb}},
        {"traffic to resolution, intruder below", {3, 0}, {2, -500}, 0, kThreatResolutionAdvisory, {kAdvisoryClimb}},
        {"traffic to resolution, same height", {3, 0}, {2, 0}, 0, kThreatResolutionAdvisory, {kAdvisoryClimb}},
        {"resolution while climbing fast enough", {3, 0}, {2, -500}, 2000, kThreatResolutionAdvisory,
         {kAdvisoryMaintainVerticalSpeed}},
        {"resolution while climbing fast enough, intruder above", {3, 0}, {2, 500}, 1500, kThreatResolutionAdvisory,
         {kAdvisoryMaintainVerticalSpeedCrossing}},
        {"other straight to resolution", {9, 0}, {1, 100}, 0, kThreatResolutionAdvisory, {kAdvisoryClimbCrossingClimb}},
        {"resolution to traffic", {2, 0}, {3, 0}, 0, kThreatTrafficAdvisory, {kAdvisoryClearConflict}},
        {"resolution to proximate", {2, 0}, {4, 0}, 0, kThreatProximate, {kAdvisoryClearConflict}},
        {"resolution to other", {2, 0}, {10, 0}, 0, kThreatOther, {kAdvisoryClearConflict}},
        {"resolution, steeper rate", {2, 0}, {1, 100}, 0, kThreatResolutionAdvisory, {kAdvisoryIncreaseClimb}},
        {"resolution kept by height alone", {1, 100}, {2, 900}, 0, kThreatResolutionAdvisory,
         {kAdvisoryAdjustVerticalSpeed}},
        {"other kept close by but well apart", {9, 0}, {2, 900}, 0, kThreatOther, {}},
        {"traffic kept close by but well apart", {3, 0}, {2, -900}, 0, kThreatTrafficAdvisory, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        own.verticalSpeedFpm = c.ownFpm;
        Place(0, c.from.distanceNm, c.from.aboveFt);
        // This step's messages are not checked; it only sets the class being left.
        Step();
        Place(0, c.to.distanceNm, c.to.aboveFt);
        EXPECT_EQ(Step(), c.said) << c.why;
        EXPECT_EQ(ClassOf(0), c.expected) << c.why;
        // previousClass must already equal the new class after the step, so the history is brought
        // up to date within the same step.
        EXPECT_EQ(Block().targets[0].previousClass, c.expected) << c.why;
    }
}

TEST_F(TrafficPictureTest, RecordsCopyTheListInOrder) {
    Place(0, 10.0, 0.0);
    Place(1, 2.0, -300.0, 77);
    list->entries[1].verticalSpeed = -12.5f;
    Step();
    ASSERT_EQ(Block().count, 2);
    const TrafficTarget& target = Block().targets[1];
    EXPECT_EQ(target.latitude, list->entries[1].latitude);
    EXPECT_EQ(target.longitude, kOwnLongitude);
    EXPECT_EQ(target.altitude, kOwnAltitude - 300.0f);
    EXPECT_EQ(target.verticalSpeed, -12.5f);
    EXPECT_EQ(target.objectId, 77u);
    EXPECT_EQ(target.threatClass, kThreatResolutionAdvisory);
    EXPECT_EQ(Block().valid, 1);

    // A shrinking list leaves the records beyond the count as they were; the aircraft that left
    // ends its conflict.
    list->count = 1;
    // Aircraft 77 now lies beyond the count, so it is missing from this step and its resolution
    // ends with a clear of conflict.
    EXPECT_EQ(Step(), Advisories{kAdvisoryClearConflict});
    EXPECT_EQ(Block().count, 1);
    // The record past the count keeps its old class, so a reader must stop at count.
    EXPECT_EQ(Block().targets[1].threatClass, kThreatResolutionAdvisory);
    EXPECT_EQ(Block().resolutionAdvisory, 0);
}

// The simulator drops aircraft from the middle of its list and the rest move up: each aircraft
// keeps its own history wherever it stands.
TEST_F(TrafficPictureTest, ClassesBelongToTheAircraftNotItsPlaceInTheList) {
    // A in a resolution, B a traffic advisory: swapped, nothing changes and nothing is said.
    Place(0, 2.0, 0.0, 1);
    Place(1, 3.0, 0.0, 2);
    // A at 2 NM at the same height gets a climb, B at 3 NM a traffic advisory, and the resolution
    // is said first.
    EXPECT_EQ(Step(), (Advisories{kAdvisoryClimb, kAdvisoryTraffic}));
    Place(0, 3.0, 0.0, 2);
    Place(1, 2.0, 0.0, 1);
    // Classes follow the object id, so swapping the slots changes no class and says nothing.
    EXPECT_EQ(Step(), Advisories{});
    EXPECT_EQ(ClassOf(0), kThreatTrafficAdvisory);
    EXPECT_EQ(ClassOf(1), kThreatResolutionAdvisory);
    // Aircraft 1's targetRate moves with it to slot 1.
    EXPECT_EQ(Block().targets[1].targetRate, 1500.0f);

    // A traffic advisory leaves from the front; the aircraft behind it moves up and becomes one
    // itself: a new threat, said, not hidden by the place's history.
    SetUp();
    Place(0, 3.0, 0.0, 1);
    Place(1, 9.0, 0.0, 2);
    EXPECT_EQ(Step(), Advisories{kAdvisoryTraffic});
    list->count = 1;
    // Aircraft 2 takes slot 0, which held aircraft 1's traffic advisory; since aircraft 2 was
    // other at 9 NM, its move to 3 NM is announced.
    Place(0, 3.0, 0.0, 2);
    EXPECT_EQ(Step(), Advisories{kAdvisoryTraffic});
    EXPECT_EQ(Block().targets[0].objectId, 2u);

    // A newcomer close by but well apart in height has no class of its own yet.
    SetUp();
    Place(0, 2.0, 0.0, 1);
    Step();
    // Aircraft 3 lies at 2 NM and 900 ft, where no rule decides; without a history of its own it
    // is other, not slot 0's resolution.
    Place(0, 2.0, 900.0, 3);
    EXPECT_EQ(Step(), Advisories{kAdvisoryClearConflict}) << "aircraft 1 is gone";
    EXPECT_EQ(ClassOf(0), kThreatOther);
}

TEST_F(TrafficPictureTest, AResolutionIsSaidBeforeATrafficAdvisoryOfTheSameStep) {
    Place(0, 3.0, 0.0);
    Place(1, 8.0, 0.0);
    // Entry 2's climb is said before entry 0's traffic advisory, so the order comes from the kind
    // of message, not the place in the list.
    Place(2, 2.0, -200.0);
    EXPECT_EQ(Step(), (Advisories{kAdvisoryClimb, kAdvisoryTraffic}));
    // A clear of conflict and a new traffic advisory: the conflict's end first.
    Place(0, 9.0, 0.0);
    Place(1, 3.0, 0.0);
    Place(2, 9.0, 0.0);
    EXPECT_EQ(Step(), (Advisories{kAdvisoryClearConflict, kAdvisoryTraffic}));
}

// The own height decides what is left: resolutions from 1000 ft up, any message from 400 ft up,
// nothing on the ground; an aircraft on the ground is never a threat.
TEST_F(TrafficPictureTest, InhibitionsNearAndOnTheGround) {
    struct Case {
        const char* why;
        float radioAltitudeFt;
        bool ownOnGround, targetOnGround;
        double distanceNm;
        int32_t expected;
        Advisories said;
    } cases[] = {
        {"high enough for everything", 1000.0f, false, false, 2.0, kThreatResolutionAdvisory, {kAdvisoryClimb}},
        {"below 1000 ft a resolution is a traffic advisory", 999.0f, false, false, 2.0, kThreatTrafficAdvisory,
         {kAdvisoryTraffic}},
        {"short final at 550 ft", 550.0f, false, false, 1.0, kThreatTrafficAdvisory, {kAdvisoryTraffic}},
        {"traffic at 400 ft is still said", 400.0f, false, false, 3.0, kThreatTrafficAdvisory, {kAdvisoryTraffic}},
        {"below 400 ft nothing is said", 399.0f, false, false, 3.0, kThreatTrafficAdvisory, {}},
        {"nor a would-be resolution", 200.0f, false, false, 1.0, kThreatTrafficAdvisory, {}},
        {"on the ground nothing is said", 8000.0f, true, false, 2.0, kThreatTrafficAdvisory, {}},
        {"an unknown height says nothing", NAN, false, false, 2.0, kThreatTrafficAdvisory, {}},
        {"an aircraft on the ground is proximate at most", 8000.0f, false, true, 2.0, kThreatProximate, {}},
        {"taxiing traffic near the ramp", 0.0f, true, true, 3.0, kThreatProximate, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A NaN radio altitude is handled like the lowest band: the would-be resolution is
        // downgraded and nothing is said.
        own.radioAltitudeFt = c.radioAltitudeFt;
        own.onGround = c.ownOnGround;
        // 100 ft below keeps each entry inside every height limit, so distance and the inhibitions
        // alone decide: 1 and 2 NM would be resolutions, 3 NM traffic.
        Place(0, c.distanceNm, -100.0);
        list->entries[0].onGround = c.targetOnGround ? 1 : 0;
        EXPECT_EQ(Step(), c.said) << c.why;
        EXPECT_EQ(ClassOf(0), c.expected) << c.why;
        // The flags follow the class shown, not what was said: a silent traffic advisory below 400
        // ft still sets trafficAdvisory.
        EXPECT_EQ(Block().resolutionAdvisory, c.expected == kThreatResolutionAdvisory ? 1 : 0) << c.why;
        EXPECT_EQ(Block().trafficAdvisory, c.expected == kThreatTrafficAdvisory ? 1 : 0) << c.why;
    }
}

// An intruder that keeps closing in and changing height all the way down a final approach.
TEST_F(TrafficPictureTest, AFinalApproachAsksForNoClimbAndIsSilentAtMinimums) {
    struct Moment {
        float radioAltitudeFt;
        double distanceNm, aboveFt;
        Advisories said;
    } approach[] = {
        {1500.0f, 2.0, -400.0, {kAdvisoryClimb}},
        {1100.0f, 1.4, -250.0, {kAdvisoryIncreaseClimb}},
        {900.0f, 1.4, -250.0, {kAdvisoryClearConflict}},
        {700.0f, 1.4, -250.0, {}},
        {550.0f, 2.0, -500.0, {}},
        {420.0f, 1.4, -250.0, {}},
        {300.0f, 2.0, -100.0, {}},
        {200.0f, 1.0, 700.0, {}},
        {200.0f, 5.0, 700.0, {}},
        {200.0f, 3.0, 0.0, {}},
    };
    for (const Moment& m : approach) {
        own.radioAltitudeFt = m.radioAltitudeFt;
        own.verticalSpeedFpm = -700.0f;
        Place(0, m.distanceNm, m.aboveFt);
        EXPECT_EQ(Step(), m.said) << m.radioAltitudeFt << " ft";
        // At 900 ft the resolution is downgraded to traffic, so that step says only clear of
        // conflict; from there on nothing is said, even when 3 NM becomes traffic again at 200 ft.
        if (m.radioAltitudeFt < 1000.0f) {
            EXPECT_NE(ClassOf(0), kThreatResolutionAdvisory) << m.radioAltitudeFt << " ft";
        }
    }
}

TEST_F(TrafficPictureTest, AFailedQueryClassifiesThePreviousCopy) {
    Place(0, 3.0, 0.0);
    // With queried false the list as handed in is still classified and announced, but the block is
    // marked invalid.
    EXPECT_EQ(Step(false), Advisories{kAdvisoryTraffic});
    EXPECT_EQ(Block().valid, 0);
    EXPECT_EQ(ClassOf(0), kThreatTrafficAdvisory);
    Step(true);
    // The next successful query marks the block valid again.
    EXPECT_EQ(Block().valid, 1);
}

TEST_F(TrafficPictureTest, AnEmptyListClearsTheFlags) {
    Place(0, 2.0, 0.0);
    Place(1, 3.0, 0.0);
    Step();
    ASSERT_EQ(Block().resolutionAdvisory, 1);
    ASSERT_EQ(Block().trafficAdvisory, 1);
    list->count = 0;
    // An empty list removes every aircraft: the one in a resolution gets a clear of conflict and
    // both flags drop, yet the block stays valid.
    EXPECT_EQ(Step(), Advisories{kAdvisoryClearConflict}) << "the resolution's aircraft is gone";
    EXPECT_EQ(Block().count, 0);
    EXPECT_EQ(Block().resolutionAdvisory, 0);
    EXPECT_EQ(Block().trafficAdvisory, 0);
    EXPECT_EQ(Block().valid, 1);
}

TEST_F(TrafficPictureTest, TheLargestListIsClassifiedWhole) {
    // Each entry is 0.5025 + 0.005 i NM north at the same height; the 0.0025 offset keeps every
    // distance off a limit such as 2.1 NM, which falls exactly halfway between entries 319 and
    // 320.
    for (int i = 0; i < TrafficList::kMaxEntries; ++i) Place(i, 0.5025 + 0.005 * i, 0.0);
    Advisories said = Step();
    ASSERT_EQ(Block().count, DataTraffic::kMaxTargets);
    EXPECT_EQ(ClassOf(0), kThreatResolutionAdvisory);
    EXPECT_EQ(ClassOf(499), kThreatTrafficAdvisory);           // 2.9975 NM
    EXPECT_EQ(ClassOf(1000), kThreatProximate);                // 5.5025 NM
    EXPECT_EQ(ClassOf(DataTraffic::kMaxTargets - 1), kThreatOther);  // 10.4975 NM
    EXPECT_EQ(said.size(), 560u);  // 2.1 NM and closer: 320 resolutions; 2.1 to 3.3 NM: 240 traffic
}

TEST_F(TrafficPictureTest, CountsOutsideTheBufferAreBounded) {
    struct Case {
        int32_t count, expected;
    } cases[] = {{-1, 0}, {-2147483647 - 1, 0}, {2001, 2000}, {2147483647, 2000}};
    for (const Case& c : cases) {
        SetUp();
        list->count = c.count;
        Step();
        EXPECT_EQ(Block().count, c.expected) << c.count;
    }
}

TEST_F(TrafficPictureTest, BrokenEntriesShowNothingAndSayNothing) {
    struct Case {
        const char* why;
        void (*spoil)(TrafficEntry*);
    } cases[] = {
        {"latitude NaN", [](TrafficEntry* e) { e->latitude = NAN; }},
        {"longitude NaN", [](TrafficEntry* e) { e->longitude = NAN; }},
        {"altitude NaN", [](TrafficEntry* e) { e->altitude = NAN; }},
        {"altitude infinite", [](TrafficEntry* e) { e->altitude = -INFINITY; }},
        {"latitude beyond the pole", [](TrafficEntry* e) { e->latitude = 123.0; }},
    };
    for (const Case& c : cases) {
        SetUp();
        // Entry 0 is broken from the start, entry 1 breaks in the middle of an advisory.
        Place(0, 1.0, 0.0);
        Place(1, 1.0, 0.0);
        Place(2, 3.0, 0.0);
        // Entry 0 is broken before its first step, so it shows as other and is never said; entries
        // 1 and 2 give the climb and the traffic advisory.
        c.spoil(&list->entries[0]);
        EXPECT_EQ(Step(), (Advisories{kAdvisoryClimb, kAdvisoryTraffic})) << c.why;
        EXPECT_EQ(ClassOf(0), kThreatOther) << c.why;

        c.spoil(&list->entries[1]);
        // The broken entry turns other without a clear of conflict, and resolutionAdvisory drops
        // to 0 while entry 2 keeps trafficAdvisory set.
        EXPECT_EQ(Step(), Advisories{}) << c.why << ": losing an aircraft is not clearing a conflict";
        EXPECT_EQ(ClassOf(1), kThreatOther) << c.why;
        EXPECT_EQ(Block().resolutionAdvisory, 0) << c.why;
        EXPECT_EQ(Block().trafficAdvisory, 1) << c.why;
        EXPECT_EQ(ClassOf(2), kThreatTrafficAdvisory) << c.why;

        Place(1, 1.0, 0.0);
        // Repaired, entry 1 comes back from other, so its resolution is announced again as a new
        // one.
        EXPECT_EQ(Step(), Advisories{kAdvisoryClimb}) << c.why << ": found again, announced afresh";
    }
}

TEST_F(TrafficPictureTest, AnUnknownOwnPositionLeavesThePictureAlone) {
    Place(0, 2.0, 0.0);
    Step();
    ASSERT_EQ(ClassOf(0), kThreatResolutionAdvisory);
    for (double* field : {&own.latitudeDeg, &own.longitudeDeg}) {
        double kept = *field;
        *field = NAN;
        Place(0, 9.0, 0.0);
        Advisories said;
        // A NaN own latitude or longitude makes Update return false, say nothing and mark the
        // block invalid, while every record keeps its class: entry 0 stays a resolution though the
        // list now puts it at 9 NM.
        EXPECT_FALSE(picture->Update(own, *list, true, &said));
        EXPECT_TRUE(said.empty());
        EXPECT_EQ(Block().valid, 0);
        EXPECT_EQ(ClassOf(0), kThreatResolutionAdvisory);
        *field = kept;
    }
    // A NaN own altitude is refused the same way.
    own.altitudeFt = NAN;
    Advisories said;
    EXPECT_FALSE(picture->Update(own, *list, true, &said));
    EXPECT_EQ(Block().valid, 0);
    EXPECT_EQ(ClassOf(0), kThreatResolutionAdvisory);
}

TEST_F(TrafficPictureTest, AnUnknownOwnClimbRateAsksForAClimb) {
    own.verticalSpeedFpm = NAN;
    Place(0, 2.0, -100.0);
    // A NaN own climb rate gets a plain climb, the same message given when the own rate is below
    // the advisory rate.
    EXPECT_EQ(Step(), Advisories{kAdvisoryClimb});
}

}  // namespace
