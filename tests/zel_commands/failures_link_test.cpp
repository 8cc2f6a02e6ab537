// Failures through the bus against simhost: armed on airspeed, time and altitude, acting through
// the simulator's failure events, forced variables and frozen surfaces, and cleared again.
#include <cmath>

#include "tests/zel_commands/command_link_fixture.h"
#include "varnel/data_failures.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"

namespace ZelCommandsTest {

namespace {

class ZelFailures : public ZelCommands {
protected:
    // Sends the failure command and expects the bus to accept it; active and armed travel as
    // single bytes, so only their low 8 bits count.
    void SetFailure(int category, int index, int conditionType, float conditionValue, int active, int armed) {
        DataSetFailures r{category, index, conditionType, conditionValue, static_cast<uint8_t>(active),
                          static_cast<uint8_t>(armed)};
        EXPECT_TRUE(Send(kDataSetFailures, r));
    }
    // Looks up one entry of the failures block by category and index; the table holds pointers, so
    // the returned reference is to the entry itself.
    DataFailures::Failure& Failure(int category, int index) {
        return *Block<DataFailures>(kDataFailures)->categories[category][static_cast<size_t>(index)];
    }
    /// Puts the aircraft in the air with its gear down.
    void Airborne() {
        DataSetPosition p;
        p.latitude = 40.7;
        p.longitude = -73.5;
        p.altitudeAboveGround = 5000.0f;
        p.headingTrue = 40.0f;
        p.airspeedTrue = 250.0f;
        p.gearHandle = 1;
        Send(kDataSetPosition, p);
        // An ASSERT failing here returns only from this helper, so the calling test carries on;
        // the wait is for the simulator to report the aircraft off the ground.
        ASSERT_TRUE(SimReaches("SIM ON GROUND", "Bool", 0.0f));
    }
};

}  // namespace

TEST_F(ZelFailures, EngineFailureArmedOnAirspeedActsAndClears) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    Airborne();
    // Armed but not active, so the failure has to switch itself on under Airborne's state; the
    // simulator, the failures block and the log are then checked to agree.
    SetFailure(1, 0, 3, 150.0f, 0, 1);
    EXPECT_TRUE(SimReaches("ENG FAILED:1", "Bool", 1.0f));
    EXPECT_EQ(Failure(1, 0).active, 1);
    EXPECT_EQ(Failure(1, 0).conditionType, 3);
    EXPECT_TRUE(Logged("info: Failure [Left Engine] activated."));
    // Only the first engine fails; the second stays at 0.
    EXPECT_EQ(reader.Read("ENG FAILED:2", "Bool"), 0.0f);

    // Sending the same address with active and armed both 0 disarms it and clears the failure in
    // the simulator.
    SetFailure(1, 0, 3, 150.0f, 0, 0);
    EXPECT_TRUE(SimReaches("ENG FAILED:1", "Bool", 0.0f));
    EXPECT_EQ(Failure(1, 0).active, 0);
    EXPECT_TRUE(Logged("info: Failure [Left Engine] deactivated."));
}

TEST_F(ZelFailures, EngineFireArmedOnTimeIsForcedAndPutOut) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // No Airborne call here: this failure fires with the aircraft on the ground, and only the
    // second engine catches fire.
    SetFailure(1, 3, 2, 0.05f, 0, 1);
    EXPECT_TRUE(SimReaches("ENG ON FIRE:2", "Bool", 1.0f));
    EXPECT_TRUE(Logged("info: Failure [Right Engine Fire] activated."));
    EXPECT_EQ(reader.Read("ENG ON FIRE:1", "Bool"), 0.0f);
    SetFailure(1, 3, 2, 0.05f, 0, 0);
    EXPECT_TRUE(SimReaches("ENG ON FIRE:2", "Bool", 0.0f));
}

TEST_F(ZelFailures, LeftGearFrozenWhenClimbingThroughItsAltitude) {
    // Faster than real time, so the gear travels in about two seconds.
    SimLinkTest::SimhostProcess simhost({"--rate", "4"});
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    Airborne();
    // Armed with value 1000 while Airborne has put the aircraft 5000 above ground; StepUntil
    // advances the simulator until the entry reports itself active.
    SetFailure(5, 1, 5, 1000.0f, 0, 1);
    ASSERT_TRUE(StepUntil([&] { return Failure(5, 1).active == 1; }));

    DataSetClock gearUp{1, 0.0f};
    Send(kDataSetClock, gearUp);
    // Once the right leg is mostly up, the left one must still be more than 70% down, held where
    // the failure caught it.
    EXPECT_TRUE(StepUntil([&] { return reader.Read("GEAR RIGHT POSITION", "Percent Over 100") < 0.2f; }));
    EXPECT_GT(reader.Read("GEAR LEFT POSITION", "Percent Over 100"), 0.7f);

    // Released, the left leg follows the handle.
    SetFailure(5, 1, 5, 1000.0f, 0, 0);
    EXPECT_TRUE(StepUntil([&] { return reader.Read("GEAR LEFT POSITION", "Percent Over 100") < 0.2f; }));
}

TEST_F(ZelFailures, SurfaceFailuresShowTheirStatus) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    auto controls = [&] { return Block<DataFlightControls>(kDataFlightControls); };
    // Active 1 with armed 0 fails the surfaces at once; index 4 covers both ailerons, as the two
    // status checks show.
    SetFailure(2, 4, 0, 0.0f, 1, 0);  // ailerons
    SetFailure(2, 7, 0, 0.0f, 1, 0);  // elevator
    // One short step lets the flight controls block pick up the new state; status 2 marks a failed
    // surface and 0 a working one.
    Step(0.01f);
    EXPECT_EQ(controls()->leftAileron.status, 2);
    EXPECT_EQ(controls()->rightAileron.status, 2);
    EXPECT_EQ(controls()->elevator.status, 2);
    EXPECT_EQ(controls()->rudder.status, 0);
    // Clearing the ailerons leaves the elevator's failure in place, so each address is handled on
    // its own.
    SetFailure(2, 4, 0, 0.0f, 0, 0);
    Step(0.01f);
    EXPECT_EQ(controls()->leftAileron.status, 0);
    EXPECT_EQ(controls()->rightAileron.status, 0);
    EXPECT_EQ(controls()->elevator.status, 2);
}

TEST_F(ZelFailures, AFailureAddressOutsideTheTableIsRefused) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // Category 3 and index 99 both lie outside the table; each is refused with its own error line.
    SetFailure(3, 0, 1, 0.0f, 1, 1);
    SetFailure(1, 99, 1, 0.0f, 1, 1);
    EXPECT_TRUE(Logged("error: Failure 3/0 does not exist."));
    EXPECT_TRUE(Logged("error: Failure 1/99 does not exist."));
    // Every entry in the table must still be inactive, so neither bad address reached another
    // failure.
    for (const DataFailures::Failure* f : Block<DataFailures>(kDataFailures)->all) EXPECT_EQ(f->active, 0) << f->name;
}

}  // namespace ZelCommandsTest
