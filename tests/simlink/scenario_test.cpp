// Fast-time flights against simhost: a take-off from KJFK 04L with take-off thrust, rotation and
// a climb on the autopilot to a set altitude and heading; and a heading-hold turn to the bug.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/simhost_process.h"

namespace {

using namespace SimLinkTest;

// Each test starts its own simhost process at rate 60, opens a Client and builds a Flight. Flight
// registers its data definitions and event mappings once, then keeps a map of the latest tagged
// values. Events and elevator writes go out straight away, but values only change while Until
// pumps replies. So every f[...] check sees the state as of the last reply Until consumed. Each
// phase sends its commands, then waits on a condition over those values. If the wait ends first,
// the test fails with Report's snapshot.
constexpr double kPi = 3.14159265358979323846;

// Each datum id is passed when its row is added to definition 1, so tagged replies carry it back
// and Until files the value under it.
enum Datum : DWORD {
    kAltAboveGround = 2, kOnGround = 19, kVerticalSpeed = 23, kIas = 24, kAltitude = 29, kHeadingMag = 31,
    kPitch = 33, kBank = 34, kThrottle = 35, kN1 = 36,
};
enum Event : DWORD {
    kToga = 1, kApMaster, kHdgOn, kAltOn, kHdgBug, kAltSet, kVsSet, kSpdSet, kSpdOn, kGear, kFlapsUp, kAtArm,
};

/// The flight as the client sees it: the latest value of every datum, from tagged replies.
class Flight {
public:
    explicit Flight(Client& client) : client(client) {
        HANDLE h = client.Handle();
        const std::pair<const char*, const char*> rows[] = {
            {"PLANE ALT ABOVE GROUND", "Feet"}, {"SIM ON GROUND", "Bool"}, {"Vertical Speed", "Feet per second"},
            {"AIRSPEED INDICATED", "Knots"}, {"INDICATED ALTITUDE", "Feet"}, {"PLANE HEADING DEGREES MAGNETIC", "Radians"},
            {"PLANE PITCH DEGREES", "Radians"}, {"PLANE BANK DEGREES", "Radians"},
            {"GENERAL ENG THROTTLE LEVER POSITION:1", "Percent over 100"}, {"TURB ENG N1:1", "Percent over 100"},
        };
        const DWORD ids[] = {kAltAboveGround, kOnGround, kVerticalSpeed, kIas, kAltitude, kHeadingMag, kPitch, kBank, kThrottle, kN1};
        for (size_t i = 0; i < std::size(ids); ++i) {
            EXPECT_EQ(SimConnect_AddToDataDefinition(h, 1, rows[i].first, rows[i].second, SIMCONNECT_DATATYPE_FLOAT32, 0, ids[i]), S_OK);
        }
        // Request 1 sends every sim frame, but with CHANGED and TAGGED only the datums that
        // changed, each with its tag. That is why values keeps the last value seen rather than
        // expecting a full record.
        EXPECT_EQ(SimConnect_RequestDataOnSimObject(h, 1, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SIM_FRAME,
                                                    SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED), S_OK);
        EXPECT_EQ(SimConnect_AddToDataDefinition(h, 2, "ELEVATOR POSITION", "Position", SIMCONNECT_DATATYPE_FLOAT32), S_OK);
        const std::pair<Event, const char*> events[] = {
            {kToga, "AUTO_THROTTLE_TO_GA"}, {kApMaster, "AP_MASTER"}, {kHdgOn, "AP_HDG_HOLD_ON"}, {kAltOn, "AP_ALT_HOLD_ON"},
            {kHdgBug, "HEADING_BUG_SET"}, {kAltSet, "AP_ALT_VAR_SET_ENGLISH"}, {kVsSet, "AP_VS_VAR_SET_ENGLISH"},
            {kSpdSet, "AP_SPD_VAR_SET"}, {kSpdOn, "AP_AIRSPEED_ON"}, {kGear, "GEAR_SET"}, {kFlapsUp, "FLAPS_UP"},
            {kAtArm, "AUTO_THROTTLE_ARM"},
        };
        for (const auto& e : events) EXPECT_EQ(SimConnect_MapClientEventToSimEvent(h, e.first, e.second), S_OK);
    }

    void Send(Event e, int32_t data = 0) {
        EXPECT_EQ(SimConnect_TransmitClientEvent(client.Handle(), 0, e, static_cast<DWORD>(data), 1900000000, 16), S_OK);
    }
    void Elevator(float position) {
        EXPECT_EQ(SimConnect_SetDataOnSimObject(client.Handle(), 2, 1, 0, 0, sizeof(position), &position), S_OK);
    }
    /// Follows the replies until the condition holds; false if the link ends or 60 s pass first.
    bool Until(const std::function<bool()>& condition) {
        return client.WaitFor([&](const Message& m) {
            if (m.Id() != SIMCONNECT_RECV_ID_SIMOBJECT_DATA) return false;
            // Merges the changed datums into values; a datum never reported reads 0, because
            // std::map's operator[] inserts a zero.
            for (auto& p : TaggedFloats(m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) values[p.first] = p.second;
            // The peaks are updated on every reply, including those where the condition fails, so
            // excursions during a wait are still caught afterwards.
            maxAltitude = std::max(maxAltitude, values[kAltitude]);
            maxBankDeg = std::max(maxBankDeg, std::fabs(values[kBank]) * 180.0 / kPi);
            return condition();
        }) != nullptr;
    }
    double operator[](Datum d) { return values[d]; }
    // Adds 360 before fmod so a negative heading lands in [0, 360): -0.1 rad is -5.73 degrees,
    // plus 360 gives 354.27.
    double HeadingDeg() { return std::fmod(values[kHeadingMag] * 180.0 / kPi + 360.0, 360.0); }
    std::string Report() {
        char text[256];
        // Pitch and bank are negated, the same sign the tests use for nose-up pitch and right
        // bank.
        std::snprintf(text, sizeof(text), "alt %.0f agl %.0f ias %.0f vs %.1f hdg %.1f pitch %.1f bank %.1f thr %.2f n1 %.2f ground %.0f",
                      values[kAltitude], values[kAltAboveGround], values[kIas], values[kVerticalSpeed], HeadingDeg(),
                      -values[kPitch] * 180 / kPi, -values[kBank] * 180 / kPi, values[kThrottle], values[kN1], values[kOnGround]);
        return text;
    }

    double maxAltitude = 0.0;
    double maxBankDeg = 0.0;

private:
    Client& client;
    std::map<DWORD, double> values;
};

// remainder keeps a - b within [-180, 180], so headings 359 and 1 give remainder(358, 360) = -2
// and an error of 2, not 358.
double HeadingError(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

TEST(SimLinkScenario, TakeOffAndClimbOnTheAutopilot) {
    SimhostProcess host({"--rate", "60"});
    ASSERT_NE(host.Port(), 0);
    Client client;
    ASSERT_EQ(client.Open("Scenario"), S_OK);
    Flight f(client);
    // Waits for the parked state, on the ground at zero airspeed, before the runway heading and
    // field altitude are taken from it.
    ASSERT_TRUE(f.Until([&] { return f[kOnGround] == 1.0 && f[kIas] == 0.0; })) << f.Report();
    double runwayHeading = f.HeadingDeg();
    double fieldAltitude = f[kAltitude];

    // Take-off thrust: the autothrottle advances the levers, the engines spool up.
    f.Send(kToga);
    ASSERT_TRUE(f.Until([&] { return f[kN1] > 0.85; })) << f.Report();
    EXPECT_GT(f[kThrottle], 0.9);
    ASSERT_TRUE(f.Until([&] { return f[kIas] >= 145.0; })) << f.Report();
    // Still on the ground at 145 knots: nothing may lift off before the elevator moves.
    EXPECT_EQ(f[kOnGround], 1.0) << "airborne before rotation: " << f.Report();
    EXPECT_LT(HeadingError(f.HeadingDeg(), runwayHeading), 1.0) << "the roll stays on the runway heading";

    // Rotate; lift-off follows within the pitch the tail allows.
    f.Elevator(0.6f);
    ASSERT_TRUE(f.Until([&] { return f[kOnGround] == 0.0 && f[kAltAboveGround] > 35.0; })) << f.Report();
    EXPECT_GT(-f[kPitch] * 180 / kPi, 5.0) << f.Report();
    EXPECT_GT(f[kVerticalSpeed], 0.0) << f.Report();
    f.Elevator(0.0f);
    f.Send(kGear, 0);

    // Climb on the autopilot to 6000 ft on the altimeter, heading 090, 220 kt.
    f.Send(kAltSet, 6000);
    f.Send(kVsSet, 2000);
    f.Send(kHdgBug, 90);
    f.Send(kSpdSet, 220);
    f.Send(kHdgOn);
    f.Send(kAltOn);
    f.Send(kSpdOn);
    f.Send(kApMaster);
    ASSERT_TRUE(f.Until([&] { return f[kAltAboveGround] > 1500.0; })) << f.Report();
    f.Send(kFlapsUp);
    ASSERT_TRUE(f.Until([&] {
        // All four must hold at once: within 30 ft of 6000, vertical speed under 2 ft/s (120
        // ft/min), within 2 degrees of 090, and bank under 0.02 rad (about 1.1 degrees).
        return std::fabs(f[kAltitude] - 6000.0) < 30.0 && std::fabs(f[kVerticalSpeed]) < 2.0 &&
               HeadingError(f.HeadingDeg(), 90.0) < 2.0 && std::fabs(f[kBank]) < 0.02;
    })) << f.Report();
    EXPECT_GT(f[kAltitude], fieldAltitude + 5000.0);
    // The peaks span the whole flight from the first reply, so an overshoot or steep bank anywhere
    // fails here even though the final state is level.
    EXPECT_LT(f.maxAltitude, 6300.0) << "altitude capture overshoot";
    EXPECT_LT(f.maxBankDeg, 26.0) << "bank beyond the autopilot's limit";
    EXPECT_NEAR(f[kIas], 220.0, 25.0) << f.Report();
}

TEST(SimLinkScenario, HeadingHoldTurnsToTheBugAndHoldsAltitude) {
    SimhostProcess host({"--rate", "60"});
    ASSERT_NE(host.Port(), 0);
    Client client;
    ASSERT_EQ(client.Open("Scenario"), S_OK);
    Flight f(client);
    // Put the aircraft in the air: the position record the instructor station writes.
    HANDLE h = client.Handle();
    const char* const names[] = {"PLANE LATITUDE", "PLANE LONGITUDE", "PLANE ALT ABOVE GROUND", "PLANE PITCH DEGREES",
                                 "PLANE BANK DEGREES", "PLANE HEADING DEGREES TRUE", "AIRSPEED TRUE"};
    const char* const units[] = {"degrees", "degrees", "Feet", "degrees", "degrees", "degrees", "Knots"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(SimConnect_AddToDataDefinition(h, 3, names[i], units[i],
                                                 i < 2 ? SIMCONNECT_DATATYPE_FLOAT64 : SIMCONNECT_DATATYPE_FLOAT32), S_OK);
    }
    for (const char* name : {"GEAR HANDLE POSITION", "FLAPS HANDLE INDEX", "SIM ON GROUND"}) {
        ASSERT_EQ(SimConnect_AddToDataDefinition(h, 3, name, "Number", SIMCONNECT_DATATYPE_INT32), S_OK);
    }
#pragma pack(push, 1)
    // Packed to match definition 3 field for field: 2 x 8 + 5 x 4 + 3 x 4 = 48 bytes, the size the
    // static_assert pins.
    struct Position {
        double latitude, longitude;
        float height, pitch, bank, heading, airspeed;
        int32_t gear, flaps, onGround;
    } position{40.9, -73.5, 5000.0f, -2.0f, 0.0f, 0.0f, 250.0f, 0, 0, 0};
#pragma pack(pop)
    static_assert(sizeof(Position) == 48, "the position record is 48 bytes");
    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, 3, 1, 0, 0, sizeof(position), &position), S_OK);
    f.Send(kAtArm);
    f.Send(kSpdSet, 250);
    f.Send(kSpdOn);
    ASSERT_TRUE(f.Until([&] { return f[kOnGround] == 0.0 && f[kAltAboveGround] > 4000.0; })) << f.Report();
    double startAltitude = f[kAltitude];
    // The target is the altitude actually reached, rounded to whole feet, so altitude hold has
    // nothing to climb or descend to.
    f.Send(kAltSet, static_cast<int32_t>(std::lround(startAltitude)));
    f.Send(kHdgBug, 120);
    f.Send(kHdgOn);
    f.Send(kAltOn);
    f.Send(kApMaster);
    // The aircraft banks towards the bug, right (the bug is right of 013 magnetic), within the limit.
    ASSERT_TRUE(f.Until([&] { return -f[kBank] * 180 / kPi > 15.0; })) << f.Report();
    ASSERT_TRUE(f.Until([&] { return HeadingError(f.HeadingDeg(), 120.0) < 1.0 && std::fabs(f[kBank]) < 0.02; })) << f.Report();
    EXPECT_LT(f.maxBankDeg, 26.0);
    EXPECT_NEAR(f[kAltitude], startAltitude, 150.0) << f.Report();
}

}  // namespace
