// The engine display drawn as the display unit draws it, from blocks the test writes: where the
// needles and the flap pointer point, which readouts turn amber or red, the fuel latches as the
// page sees them frame by frame, the failure state of each instrument without its block, and the
// secondary data toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "shared/draw/palette.h"
#include "tests/orda_eicas/eicas_draw_fixture.h"

using namespace EicasTest;
using namespace DrawFuncs;

namespace {

constexpr float kDeg = Eicas::kDegToRad;

class EicasScreenDraw : public EicasDraw {
protected:
    // Dial centres in page units; engine 0 or 1.
    static Point N1Centre(int engine) { return Primary((engine == 0 ? 0.25f : 0.75f) * PrimaryRight(), 0.25f); }
    static Point EgtCentre(int engine) { return Primary((engine == 0 ? 0.25f : 0.75f) * PrimaryRight(), 0.55f); }
    static Point N2Centre(int engine) { return Secondary((engine == 0 ? 0.25f : 0.75f) * PrimaryRight(), 0.05f); }
    // The needle's tip: radius 0.5 of a dial frame scaled 0.28 inside a section scaled 0.445.
    static Point Tip(Point centre, float t) {
        const float r = 0.445f * 0.28f * 0.5f;
        return {centre.x + r * std::sin(t), centre.y + r * std::cos(t)};
    }
    // A readout box's inside, in page units, for the dial centred at c (section frame offsets).
    static Point BoxTopLeft(Point c) { return {c.x + 0.445f * 0.01f, c.y - 0.445f * 0.09f}; }
    static Point BoxBottomRight(Point c) { return {c.x + 0.445f * 0.19f, c.y - 0.445f * 0.012f}; }
    static bool NeedleAt(const std::vector<DrawTest::FeedbackPrimitive>& frame, Point centre, float t) {
        return HasLine(frame, kColorWhite, centre, Tip(centre, t));
    }
    static Point FlapTip(float turnDeg) {
        const float a = turnDeg * kDeg;
        return Flaps(0.5f - 0.3115f * std::cos(a), 0.5f - 0.3115f * std::sin(a));
    }
    // The middle of a tank's alert text: fuel origin moved to (r/2, 0.25), tank offset, gauge scale 0.5.
    static Point TankAlert(int tank) {
        const float x = FuelRight() / 2 + (tank == 1 ? -0.3f : 0.3f) * FuelRight();
        return Fuel(x, 0.25f + 0.38f + 0.5f * 0.3088f);
    }
    static int AmberAt(const std::vector<DrawTest::FeedbackPrimitive>& frame, Point c, float half) {
        return CountIn(frame, kColorAmber, true, {c.x - half, c.y - half}, {c.x + half, c.y + half});
    }
    // The low oil pressure annunciator's inside for engine 0 or 1 (status frame, extra scale 0.75).
    static Point LowOilCentre(int engine) {
        const float x = (engine == 0 ? 0.42f : 1.04f) * 0.75f;
        return Status(x, 0.75f * (0.1337f + 2 * 0.19f + 0.095f));
    }
};

TEST_F(EicasScreenDraw, NeedlesPointAtTheirValues) {
    struct Case {
        const char* what;
        std::function<void(EngineRecord&)> set;
        int engine;
        std::function<Point(int)> centre;
        float expectedDeg;
    };
    const Case cases[] = {
        {"N1 0.5 just left of the bottom", [](EngineRecord& e) { e.n1 = 0.5f; }, 0, N1Centre, -10.0f},
        {"N1 1.0 at the end of the scale", [](EngineRecord& e) { e.n1 = 1.0f; }, 1, N1Centre, -110.0f},
        {"N1 1.2 stops at full scale", [](EngineRecord& e) { e.n1 = 1.2f; }, 0, N1Centre, -110.0f},
        {"N1 0 points right", [](EngineRecord& e) { e.n1 = 0.0f; }, 1, N1Centre, 90.0f},
        {"EGT 500 half way round 210 degrees", [](EngineRecord& e) { e.egt = 500.0f; }, 0, EgtCentre, -15.0f},
        {"EGT 1000 on the red line", [](EngineRecord& e) { e.egt = 1000.0f; }, 1, EgtCentre, -120.0f},
        {"N2 0.6", [](EngineRecord& e) { e.n2 = 0.6f; }, 1, N2Centre, 90.0f - 126.0f},
    };
    for (const Case& c : cases) {
        SetIdle(system);
        c.set(system.engines.engine[c.engine]);
        Step();
        const auto frame = Frame();
        EXPECT_TRUE(NeedleAt(frame, c.centre(c.engine), c.expectedDeg * kDeg)) << c.what;
    }
}

TEST_F(EicasScreenDraw, FlapPointerTurnsToTheDetents) {
    struct Case {
        float flapDeg;
        float turnDeg;
    };
    const Case cases[] = {{0, 0}, {1, 40}, {5, 115}, {12.5f, 167.5f}, {15, 180}, {30, 240}, {40, 270}};
    for (const Case& c : cases) {
        system.flaps.trailingEdgeAngle = c.flapDeg;
        Step();
        EXPECT_TRUE(HasPolygonVertex(Frame(), kColorWhite, FlapTip(c.turnDeg))) << "flaps " << c.flapDeg;
    }
}

TEST_F(EicasScreenDraw, ReadoutColoursFollowTheLimits) {
    struct Case {
        const char* what;
        std::function<void(EngineRecord&)> set;
        std::function<Point(int)> centre;
        unsigned color;
    };
    const Case cases[] = {
        {"N1 99.9 white", [](EngineRecord& e) { e.n1 = 0.999f; }, N1Centre, kColorWhite},
        {"N1 100 red", [](EngineRecord& e) { e.n1 = 1.0f; }, N1Centre, kColorRed},
        {"EGT 899 white", [](EngineRecord& e) { e.egt = 899.0f; }, EgtCentre, kColorWhite},
        {"EGT 950 amber", [](EngineRecord& e) { e.egt = 950.0f; }, EgtCentre, kColorAmber},
        {"EGT 1000 red", [](EngineRecord& e) { e.egt = 1000.0f; }, EgtCentre, kColorRed},
        {"N2 100 red", [](EngineRecord& e) { e.n2 = 1.0f; }, N2Centre, kColorRed},
    };
    for (const Case& c : cases) {
        SetIdle(system);
        c.set(system.engines.engine[0]);
        Step();
        const auto frame = Frame();
        const Point centre = c.centre(0);
        EXPECT_GT(CountIn(frame, c.color, true, BoxTopLeft(centre), BoxBottomRight(centre)), 0) << c.what;
        for (unsigned other : {kColorWhite, kColorAmber, kColorRed}) {
            if (other == c.color) continue;
            EXPECT_EQ(CountIn(frame, other, true, BoxTopLeft(centre), BoxBottomRight(centre)), 0) << c.what;
        }
    }
}

TEST_F(EicasScreenDraw, ReverseLeverReplacesTheReference) {
    // "98.3" ends at 0.186 right of the dial centre, "REV" already at 0.13.
    const Point c = N1Centre(0);
    const Point tl = {c.x + 0.445f * 0.14f, c.y - 0.445f * 0.16f};
    const Point br = {c.x + 0.445f * 0.19f, c.y - 0.445f * 0.10f};
    system.engines.engine[0].throttleLeverN1 = 0.25f;
    Step();
    EXPECT_GT(CountIn(Frame(), kColorGreen, true, tl, br), 0) << "98.3 with the lever forward";
    system.engines.engine[0].throttleLeverN1 = -0.2f;  // in reverse: the magnitude counts
    Step();
    EXPECT_EQ(CountIn(Frame(), kColorGreen, true, tl, br), 0) << "REV with the lever in reverse";
}

TEST_F(EicasScreenDraw, LowOilPressureLightsBelow13) {
    struct Case {
        float psi;
        bool lit;
    };
    for (const Case& c : {Case{13.0f, false}, Case{12.9f, true}, Case{0.0f, true}, Case{40.0f, false}}) {
        system.engines.engine[1].oilPressure = c.psi;
        Step();
        const auto pixels = Pixels();
        unsigned char rgb[3];
        // Inside the margin, left of the black text.
        const Point centre = LowOilCentre(1);
        PixelAt(pixels, {centre.x - 0.31f * 0.75f * 0.25f, centre.y}, rgb);
        if (c.lit) {
            EXPECT_EQ(rgb[0], 255) << c.psi;
            EXPECT_NEAR(rgb[1], 179, 2) << c.psi;
            EXPECT_EQ(rgb[2], 0) << c.psi;
        } else {
            EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0) << c.psi;
        }
        // Engine 1 keeps its pressure and its box stays dark.
        PixelAt(pixels, {LowOilCentre(0).x - 0.31f * 0.75f * 0.25f, centre.y}, rgb);
        EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0) << c.psi;
    }
}

TEST_F(EicasScreenDraw, FuelLatchesFollowTheTanksFrameByFrame) {
    struct Frame_ {
        float leftLb, rightLb;
        const char* tank1;  // alert under tank 1
        const char* tank2;
    };
    const Frame_ frames[] = {
        {1900, 2100, "LOW", nullptr},
        {2400, 2400, "LOW", nullptr},
        {2500, 2400, nullptr, nullptr},
        {5000, 3900, nullptr, "IMBAL"},
        {5000, 4700, nullptr, "IMBAL"},
        {5000, 4800, nullptr, nullptr},
    };
    for (const Frame_& f : frames) {
        system.fuel.leftQuantity = f.leftLb;
        system.fuel.rightQuantity = f.rightLb;
        Step();
        const auto frame = Frame();
        const std::string at = std::to_string(f.leftLb) + "/" + std::to_string(f.rightLb);
        EXPECT_EQ(AmberAt(frame, TankAlert(1), 0.02f) > 0, f.tank1 != nullptr) << at;
        EXPECT_EQ(AmberAt(frame, TankAlert(2), 0.02f) > 0, f.tank2 != nullptr) << at;
        const Eicas::FuelAlerts a = screen->FuelAlerts();
        EXPECT_EQ(a.leftLow != 0, f.tank1 && std::string(f.tank1) == "LOW") << at;
        EXPECT_EQ(a.rightImbalance != 0, f.tank2 && std::string(f.tank2) == "IMBAL") << at;
    }
}

TEST_F(EicasScreenDraw, LatchesMoveOnlyWhileThePageIsDrawn) {
    system.fuel.leftQuantity = 1900.0f;
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(screen->FuelAlerts(), Eicas::FuelAlerts{}) << "not drawn, not latched";
    Frame();
    EXPECT_EQ(screen->FuelAlerts().leftLow, 1);
    system.fuel.leftQuantity = 8000.0f;
    Step();
    EXPECT_EQ(screen->FuelAlerts().leftLow, 1) << "kept until the next draw";
    Frame();
    EXPECT_EQ(screen->FuelAlerts().leftLow, 0);
}

TEST_F(EicasScreenDraw, FuelNotYetReportedLatchesNothing) {
    // A fuel block before its first data holds zeros; a tank then reported at 2200 lb is above
    // the LOW limit and must not inherit a latch set by those zeros.
    system.fuel = DataFuel{};
    Step();
    Frame();
    EXPECT_EQ(screen->FuelAlerts(), Eicas::FuelAlerts{});
    SetIdle(system);
    system.fuel.leftQuantity = 2200.0f;
    system.fuel.rightQuantity = 2200.0f;
    Step();
    Frame();
    EXPECT_EQ(screen->FuelAlerts(), Eicas::FuelAlerts{});
}

TEST_F(EicasScreenDraw, SecondaryDataToggles) {
    // The oil and vibration rows below the fuel flow, left of the page's middle.
    const Point tl = {0.0f, Secondary(0, 0.45f).y}, br = {R() / 2 - 0.01f, 1.0f};
    Step();
    EXPECT_TRUE(screen->SecondaryDataShown());
    EXPECT_GT(CountIn(Frame(), kColorWhite, false, tl, br), 0);
    screen->ToggleSecondaryData();
    EXPECT_FALSE(screen->SecondaryDataShown());
    const auto hidden = Frame();
    EXPECT_EQ(CountIn(hidden, kColorWhite, false, tl, br), 0);
    EXPECT_FALSE(NeedleAt(hidden, N2Centre(0), Eicas::DialAngle(system.engines.engine[0].n2, 0)));
    screen->ToggleSecondaryData();
    const auto shown = Frame();
    EXPECT_GT(CountIn(shown, kColorWhite, false, tl, br), 0);
    EXPECT_TRUE(NeedleAt(shown, N2Centre(0), Eicas::DialAngle(system.engines.engine[0].n2, 0)));
}

// Each block withdrawn, and each present but not yet valid: its instruments fall back to their
// failure state (scales and frames only, no pointer, no value, no lit alert), the others stay.
TEST_F(EicasScreenDraw, EachInstrumentWithoutItsBlock) {
    struct Case {
        const char* block;
        bool FakeSystem::*provided;
        uint8_t* valid;
        std::function<bool(const std::vector<DrawTest::FeedbackPrimitive>&)> shows;
    };
    const auto tatValue = [](const std::vector<DrawTest::FeedbackPrimitive>& f) {
        return CountIn(f, kColorWhite, true, Primary(0.11f, 0.03f), Primary(0.3f, 0.08f)) > 0;
    };
    const auto engineValues = [this](const std::vector<DrawTest::FeedbackPrimitive>& f) {
        const EngineRecord& e = system.engines.engine[0];
        const bool needles = NeedleAt(f, N1Centre(0), Eicas::DialAngle(e.n1, Eicas::kN1GapDeg)) ||
                             NeedleAt(f, EgtCentre(0), Eicas::DialAngle(e.egt / 1000, 0)) ||
                             NeedleAt(f, N2Centre(0), Eicas::DialAngle(e.n2, 0));
        const bool readouts = CountIn(f, kColorWhite, true, BoxTopLeft(N1Centre(0)), BoxBottomRight(N1Centre(0))) > 0;
        const bool lowOil = AmberAt(f, LowOilCentre(1), 0.01f) > 0;
        return needles || readouts || lowOil;
    };
    const auto flapPointer = [](const std::vector<DrawTest::FeedbackPrimitive>& f) {
        return HasPolygonVertex(f, kColorWhite, FlapTip(115.0f)) ||
               CountIn(f, kColorAmber, true, Flaps(-0.1f, 1.0f), Flaps(0.5f, 1.25f)) > 0;
    };
    const auto fuelValues = [](const std::vector<DrawTest::FeedbackPrimitive>& f) {
        return CountIn(f, kColorWhite, true, {R() / 2, 0.78f}, {R(), 1.0f}) > 0;
    };
    const Case cases[] = {
        {"air data 48", &FakeSystem::airDataProvided, &system.airData.valid, tatValue},
        {"engines 49", &FakeSystem::enginesProvided, &system.engines.valid, engineValues},
        {"flaps 50", &FakeSystem::flapsProvided, &system.flaps.valid, flapPointer},
        {"fuel 53", &FakeSystem::fuelProvided, &system.fuel.valid, fuelValues},
    };
    for (const Case& c : cases) {
        SetIdle(system);
        system.engines.engine[1].oilPressure = 5.0f;    // LOW OIL lit while engine data come
        system.flaps.leadingEdgeSelection = 1.0f;      // LE FLAPS TRANSIT lit while flap data come
        Step();
        const auto all = Frame();
        ASSERT_TRUE(c.shows(all)) << c.block << " present";
        const int scaleLines = static_cast<int>(DrawTest::Lines(all).size());

        system.*c.provided = false;
        Step();
        const auto missing = Frame();
        EXPECT_FALSE(c.shows(missing)) << c.block << " missing";
        EXPECT_GT(DrawTest::Lines(missing).size(), static_cast<size_t>(scaleLines / 2))
            << c.block << " missing: the rest of the page still draws";

        system.*c.provided = true;
        *c.valid = 0;
        Step();
        EXPECT_FALSE(c.shows(Frame())) << c.block << " not valid";

        *c.valid = 1;
        Step();
        EXPECT_TRUE(c.shows(Frame())) << c.block << " back";
    }
}

TEST_F(EicasScreenDraw, NothingProvidedStillDrawsTheScales) {
    system.airDataProvided = system.enginesProvided = system.flapsProvided = system.fuelProvided = false;
    Step();
    const auto frame = Frame();
    // Scale arcs of the four dials per engine side, flap arc, tank ticks: all lines.
    EXPECT_GT(DrawTest::Lines(frame).size(), 100u);
    EXPECT_EQ(CountIn(frame, kColorDarkGrey, true, {0, 0}, {R(), 1}), 0) << "no dial fills";
    EXPECT_EQ(CountIn(frame, kColorAmber, true, {0, 0}, {R(), 1}), 0) << "no alerts";
}

TEST_F(EicasScreenDraw, FetchesItsFourBlocksOncePerStep) {
    system.getDataCalls = 0;
    Step();
    EXPECT_EQ(system.getDataCalls, 4);
    Frame();
    EXPECT_EQ(system.getDataCalls, 4) << "drawing reads the copy, not the bus";
}

}  // namespace

namespace {

// Steps on a simulation thread (with the panel's button 1 pressed now and then) while frames are
// drawn here, as the host runs them: every frame shows one whole step's values.
TEST_F(EicasScreenDraw, StepsAndFramesOnTheirOwnThreads) {
    std::atomic<bool> done{false};
    std::thread simulation([&] {
        for (int i = 0; !done.load(); ++i) {
            system.fuel.leftQuantity = (i % 2) ? 1500.0f : 8000.0f;
            system.engines.engine[0].n1 = (i % 2) ? 0.5f : 1.0f;
            Step();
            if (i % 50 == 0) screen->ToggleSecondaryData();
        }
    });
    int torn = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const auto primitives = Frame();
        // The needle is at one of the two values, never anywhere else.
        const bool half = NeedleAt(primitives, N1Centre(0), Eicas::DialAngle(0.5f, Eicas::kN1GapDeg));
        const bool full = NeedleAt(primitives, N1Centre(0), Eicas::DialAngle(1.0f, Eicas::kN1GapDeg));
        const bool idle = NeedleAt(primitives, N1Centre(0), Eicas::DialAngle(0.214f, Eicas::kN1GapDeg));
        if (!(half || full || idle)) ++torn;
    }
    done = true;
    simulation.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
