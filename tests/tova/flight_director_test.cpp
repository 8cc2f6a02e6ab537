// Flight-director bars: the settled roll and pitch commands for worked examples, their limits,
// which bars show, and the easing of a large change.
#include <functional>

#include "tests/tova/tova_fixture.h"

namespace TovaTest {

namespace {

// Absolute tolerance for each settled command, in the bars' own units, where the largest command
// expected below is 0.23.
constexpr float kTolerance = 1e-5f;

// One worked example: setup edits the panel and the fake bus before any step runs, and command is
// the settled value expected of one bar.
struct BarCase {
    const char* name;
    std::function<void(DataMcp&, FakeSystem&)> setup;
    float command;
};

}  // namespace

// Runs tables of worked examples against a fresh Autoflight for each case, reusing the fixture's
// bus and clock.
class TovaFlightDirectorTest : public AutoflightTest {
protected:
    /// Runs the case's state long enough for the eased bars to settle.
    const DataFlightDirector& Settle(Tova::Autoflight& logic) {
        // LargeBarChangeIsEasedInSmallSteps shows a bar moves at most 0.005 per step, so reaching
        // a 0.23 command from 0 takes about 46 steps; 1000 steps leave a wide margin. Annunciate
        // runs before each Step.
        for (int i = 0; i < 1000; ++i) {
            logic.Annunciate();
            logic.Step();
        }
        // Run reads this reference while its local Autoflight is still in scope.
        return *logic.FlightDirector();
    }
    // Field is a pointer to a float member of DataFlightDirector, so one runner serves both the
    // roll and the pitch tables.
    template <typename Field>
    void Run(const std::vector<BarCase>& cases, Field field) {
        for (const BarCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Default values from a new FakeSystem keep one case's setup from leaking into the
            // next; blocks not copied here, such as radio altitude, keep the fixture's state.
            FakeSystem fresh;
            bus.sim = fresh.sim;
            bus.attitude = fresh.attitude;
            bus.heading = fresh.heading;
            // The nav block is rebuilt from its type's defaults with only valid set; without
            // valid, NothingHappensUntilTheSimulatorLinkHasData shows the logic produces nothing.
            bus.nav = DataNavReceiver();
            bus.nav.valid = 1;
            bus.verticalSpeed = fresh.verticalSpeed;
            bus.position = fresh.position;
            bus.altitude = fresh.altitude;
            bus.airspeed = fresh.airspeed;
            // A new Autoflight per case means the eased bars start again from their initial value
            // rather than from the previous case's command.
            Tova::Autoflight logic(&bus, [this] { return now; });
            // Setup runs after construction so that it edits this logic's own panel block.
            c.setup(*logic.Mcp(), bus);
            // The .* operator applies the member pointer to the settled flight director.
            EXPECT_NEAR(Settle(logic).*field, c.command, kTolerance);
        }
    }
};

// The expected values agree with 1.25 degrees of bank per degree of heading error and 0.0092 of
// command per degree of bank error: a 10 degree error asks for 12.5 degrees, which is -0.115 from
// wings level and 0 when already at -12.5; a 20 degree error gives -0.23. A negative command is a
// turn to the right.
TEST_F(TovaFlightDirectorTest, RollBarCommandsTheBankForTheError) {
    const std::vector<BarCase> cases = {
        {"bug 10 right", [](DataMcp& p, FakeSystem& b) { p.headingSelect = 1; p.heading = 90; b.heading.headingMagnetic = 80; }, -0.115f},
        {"across north to the right", [](DataMcp& p, FakeSystem& b) { p.heading = 10; b.heading.headingMagnetic = 350; }, -0.23f},
        {"across north to the left", [](DataMcp& p, FakeSystem& b) { p.heading = 350; b.heading.headingMagnetic = 10; }, 0.23f},
        {"already banked as asked",
         [](DataMcp& p, FakeSystem& b) { p.heading = 90; b.heading.headingMagnetic = 80; b.attitude.bank = -12.5f; }, 0.0f},
        {"localiser course across north",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; b.heading.headingMagnetic = 355; b.nav.hasNav = 1;
                                         // The heading error is taken the short way across north,
                                         // from 355 to 5, not 350 degrees the other way.
                                         b.nav.localizerCourseCopy = 5; b.nav.dme = 10; }, -0.046f},
        {"localiser close in, right of course",
         [](DataMcp& p, FakeSystem& b) { p.vorLoc = 1; b.heading.headingMagnetic = 355; b.nav.hasNav = 1;
                                         // This case differs from the one before in its DME and a
                                         // CDI of 0.1, so its command differs from -0.046.
                                         b.nav.localizerCourseCopy = 5; b.nav.dme = 1.5f; b.nav.cdi = 0.1f; }, -0.0421667f},
        {"localiser without a signal flies the bug",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; p.heading = 90; b.heading.headingMagnetic = 80;
                                         // Without hasNav the approach gives the same -0.115 as
                                         // the plain heading-bug case, so the localiser course is
                                         // not used.
                                         b.nav.localizerCourseCopy = 5; }, -0.115f},
        {"no bank limit yet", [](DataMcp& p, FakeSystem& b) { p.heading = 90; b.sim.bankLimit = 0; b.attitude.bank = 10; }, 0.0f},
    };
    // The same cases are checked against the roll member only.
    Run(cases, &DataFlightDirector::rollCommand);
}

// The V/S, ALT HOLD and LVL CHG values agree with 0.00002 of command per foot per minute of rate
// error, negative for nose up: 1000 asked from level gives -0.02, and a 25000 error would be -0.5,
// which is limited to -0.23.
TEST_F(TovaFlightDirectorTest, PitchBarCommandsTheVerticalPath) {
    // TO/GA cases agree with a 15 degree nose-up target at 0.0115 per degree: level gives -0.1725,
    // and 15 degrees up gives 0. Attitude pitch is negative nose up.
    const std::vector<BarCase> cases = {
        {"V/S 1000 from level", [](DataMcp& p, FakeSystem&) { p.verticalSpeedMode = 1; p.verticalSpeed = 1000; }, -0.02f},
        {"ALT HOLD follows the simulator's vertical speed",
         [](DataMcp& p, FakeSystem& b) { p.altitudeHold = 1; b.sim.verticalSpeed = 500; b.verticalSpeed.verticalSpeed = 1500; }, 0.02f},
        {"LVL CHG capturing",
         [](DataMcp& p, FakeSystem& b) { p.levelChange = 1; b.altitude.indicatedAltitude = 9900; b.sim.verticalSpeed = 3000; }, -0.014f},
        {"LVL CHG far from the altitude",
         [](DataMcp& p, FakeSystem& b) { p.levelChange = 1; b.sim.verticalSpeed = 3000; }, -0.06f},
        {"G/S on the beam",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; b.nav.hasNav = 1; b.nav.dme = 10; b.attitude.pitch = -2; }, -0.023f},
        {"G/S full fly-up is limited",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; b.nav.hasNav = 1; b.nav.gsi = 1; b.nav.dme = 10; b.attitude.pitch = -20; }, 0.115f},
        {"G/S far below the beam holds the vertical speed",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; b.nav.hasNav = 1; b.nav.gsi = -0.5f; b.verticalSpeed.verticalSpeed = -700; }, -0.014f},
        {"G/S on the ground",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; b.nav.hasNav = 1; b.position.onGround = 1; b.attitude.pitch = -2; }, 0.023f},
        {"TO/GA on the roll", [](DataMcp&, FakeSystem& b) { b.sim.toga = 1; b.airspeed.indicatedAirspeed = 60; }, 0.19166666f},
        {"TO/GA at 15 degrees nose up", [](DataMcp&, FakeSystem& b) { b.sim.toga = 1; b.attitude.pitch = -15; }, 0.0f},
        {"TO/GA level", [](DataMcp&, FakeSystem& b) { b.sim.toga = 1; }, -0.1725f},
        {"limited", [](DataMcp& p, FakeSystem& b) { p.verticalSpeedMode = 1; p.verticalSpeed = 20000; b.verticalSpeed.verticalSpeed = -5000; }, -0.23f},
    };
    // The same cases are checked against the pitch member only.
    Run(cases, &DataFlightDirector::pitchCommand);
}

// A single Step with no Annunciate is enough to set visibility; LNAV alone shows neither bar.
TEST_F(AutoflightTest, BarsShowForTheirModes) {
    struct Case {
        const char* name;
        std::function<void(DataMcp&)> setup;
        uint8_t roll, pitch;
    };
    const Case cases[] = {
        {"nothing", [](DataMcp&) {}, 0, 0},
        {"HDG SEL", [](DataMcp& p) { p.headingSelect = 1; }, 1, 0},
        {"VOR LOC", [](DataMcp& p) { p.vorLoc = 1; }, 1, 0},
        {"APP", [](DataMcp& p) { p.approach = 1; }, 1, 1},
        {"ALT HOLD", [](DataMcp& p) { p.altitudeHold = 1; }, 0, 1},
        {"LVL CHG", [](DataMcp& p) { p.levelChange = 1; }, 0, 1},
        {"V/S", [](DataMcp& p) { p.verticalSpeedMode = 1; }, 0, 1},
        {"LNAV", [](DataMcp& p) { p.lnav = 1; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new Autoflight whose panel starts with no mode, so only the one switch
        // the case sets is on.
        Tova::Autoflight logic(&bus, [this] { return now; });
        c.setup(*logic.Mcp());
        logic.Step();
        EXPECT_EQ(logic.FlightDirector()->rollBarVisible, c.roll);
        EXPECT_EQ(logic.FlightDirector()->pitchBarVisible, c.pitch);
    }
}

// From -10000 feet per minute the settled command is 0.2. The first two steps each add 0.0005, no
// later step adds more than 0.005, and the bar never passes 0.2 on the way.
TEST_F(AutoflightTest, LargeBarChangeIsEasedInSmallSteps) {
    Mcp().verticalSpeedMode = 1;
    Mcp().verticalSpeed = -10000;  // a settled command of 0.2
    // The simulator's altitude hold is switched on as well as the panel's V/S for this case.
    Sim().altitudeHold = 1;
    autoflight.Step();
    EXPECT_NEAR(autoflight.FlightDirector()->pitchCommand, 0.0005f, 1e-7f);
    autoflight.Step();
    EXPECT_NEAR(autoflight.FlightDirector()->pitchCommand, 0.001f, 1e-7f);
    float previous = autoflight.FlightDirector()->pitchCommand;
    for (int i = 0; i < 500; ++i) {
        autoflight.Step();
        float now = autoflight.FlightDirector()->pitchCommand;
        // The 1e-6 margins absorb float rounding at the step limit and at the target.
        EXPECT_LE(now - previous, 0.005f + 1e-6f);
        EXPECT_LE(now, 0.2f + 1e-6f);
        previous = now;
    }
    // The 502 steps so far are enough for the eased bar to reach its settled value.
    EXPECT_FLOAT_EQ(autoflight.FlightDirector()->pitchCommand, 0.2f);
}

// A change of 0.004 is taken in a single step, while the 0.2 change above is spread over many
// steps.
TEST_F(AutoflightTest, SmallBarChangeIsTakenAtOnce) {
    Mcp().verticalSpeedMode = 1;
    Mcp().verticalSpeed = -200;  // 0.004
    autoflight.Step();
    EXPECT_FLOAT_EQ(autoflight.FlightDirector()->pitchCommand, 0.004f);
}

}  // namespace TovaTest
