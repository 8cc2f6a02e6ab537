// The systems page from blocks the test writes: surface readings and pointer positions as tables,
// the indicators' colours and shapes through OpenGL feedback, and the page's empty state.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "plugins/orda/canvas/canvas.h"
#include "plugins/orda/systems/surface_indicators.h"
#include "plugins/orda/systems/sys_screen.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"
#include "tests/draw/test_font.h"
#include "tests/orda/fake_bus.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_landing_gear.h"

using namespace DrawTest;

namespace {

// Draws through a canvas as the page does: gathered, then drawn at once.
template <typename Draw>
void OnCanvas(Draw draw) {
    // One canvas is shared by every call, so each draw must sit between Begin and Finish; the
    // drawing is gathered and only reaches OpenGL at Finish, which is why a feedback capture must
    // wrap the whole of OnCanvas.
    static Orda::Canvas canvas;
    canvas.Begin(nullptr);
    draw(canvas);
    canvas.Finish();
}

// A null pointer and a block whose valid flag is left at its default both give status 1 and value
// 0 for every surface.
TEST(SurfaceReadings, MissingOrInvalidBlockReadsAsNoData) {
    DataFlightControls invalidBlock;
    const DataFlightControls* invalid = &invalidBlock;
    // The 0.7 on the left aileron must not show through, because the block is invalid.
    invalidBlock.leftAileron = {0, 0.7f};
    for (const DataFlightControls* block : {static_cast<const DataFlightControls*>(nullptr), invalid}) {
        for (const Orda::SurfaceReading& r : Orda::ReadSurfaces(block)) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.value, 0.0f);
        }
    }
}

// With the block valid, the readings come back in the order left aileron, right aileron, left
// spoiler, right spoiler, elevator, rudder. The trim value is skipped, and each reading carries
// the status copied from the block, as the left spoiler's 2 shows.
TEST(SurfaceReadings, ValidBlockInSurfaceOrder) {
    DataFlightControls c;
    c.valid = 1;
    c.leftAileron = {0, 0.1f};
    c.rightAileron = {0, 0.2f};
    c.leftSpoiler = {2, 0.3f};
    c.rightSpoiler = {0, 0.4f};
    c.elevator = {0, -0.5f};
    c.elevatorTrim = 9.0f;  // not a surface of the page
    c.rudder = {0, -0.6f};
    const auto r = Orda::ReadSurfaces(&c);
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, -0.5f, -0.6f};
    for (int i = 0; i < Orda::kSurfaceCount; ++i) EXPECT_EQ(r[i].value, expected[i]) << i;
    EXPECT_EQ(r[Orda::kLeftSpoiler].status, 2);
}

// The vertical pointer follows the square of the deflection with its sign kept, over a half scale
// of 0.067; the rudder is linear over 0.1035. For example, 0.5 gives 0.25 x 0.067 = 0.01675 up and
// 0.5 x 0.1035 = 0.05175, and -0.25 gives 0.0625 x 0.067 = 0.0041875 down.
TEST(SurfacePointers, SquareLawVerticalAndLinearRudder) {
    struct Case {
        const char* name;
        float value;
        // Positive is below the centre because y grows downward, so a positive deflection gives a
        // negative y.
        float verticalY;  // below the centre, y down
        float rudderX;
    };
    const Case cases[] = {
        {"neutral", 0.0f, 0.0f, 0.0f},
        {"half deflection shows a quarter of the half scale, up", 0.5f, -0.01675f, 0.05175f},
        {"full up at the top tick", 1.0f, -0.067f, 0.1035f},
        {"full down at the bottom tick, rudder at the left tick", -1.0f, 0.067f, -0.1035f},
        {"a quarter down", -0.25f, 0.0041875f, -0.025875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Orda::VerticalPointerY(c.value), c.verticalY, 1e-6f);
        EXPECT_NEAR(Orda::RudderPointerX(c.value), c.rudderX, 1e-6f);
    }
}

class Indicators : public DrawFixture {};

struct Colour {
    float r, g, b;
};
const Colour kWhite{1, 1, 1}, kDarkGrey{0.2706f, 0.2706f, 0.2706f}, kAmber{1, 0.702f, 0};

// Each channel must match within 0.01.
bool Is(const FeedbackVertex& v, Colour c) {
    return std::fabs(v.r - c.r) < 0.01f && std::fabs(v.g - c.g) < 0.01f && std::fabs(v.b - c.b) < 0.01f;
}

// Status 0 draws a white scale of five lines and two triangle pointers, status 1 draws the same
// scale in dark grey with no pointer, and status 2 draws six amber lines and nothing else.
TEST_F(Indicators, StatusDecidesColourScaleAndPointer) {
    struct Case {
        const char* name;
        int32_t status;
        size_t lines;
        size_t triangles;
        Colour colour;
    };
    const Case cases[] = {
        {"normal: white full scale and a pointer on each side", 0, 5, 2, kWhite},
        {"no data: dark grey scale, no pointer", 1, 5, 0, kDarkGrey},
        {"failed: amber box with a cross only", 2, 6, 0, kAmber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = CaptureFeedback([&] {
            OnCanvas([&](Orda::Canvas& canvas) {
                // The scale stands at x 1.0 with its centre at y 0.5 and reads 0.5. The last
                // argument false asks for the full scale; the spoiler test passes true for the
                // upper half only.
                Orda::DrawVerticalIndicator(canvas, 1.0f, 0.5f, {c.status, 0.5f}, Orda::kPointerBoth, false);
            });
        });
        const auto lines = Lines(drawn);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(Polygons(drawn).size(), c.triangles);
        // Every vertex of every primitive, lines and polygons alike, must carry the case's single
        // colour.
        for (const auto& p : drawn)
            for (const auto& v : p.vertices) EXPECT_TRUE(Is(v, c.colour));
    }
    // A status of 3 (here with a pointer argument of 3), and a rudder status of -1, produce no
    // primitive at all.
    EXPECT_TRUE(CaptureFeedback([] {
                    OnCanvas([&](Orda::Canvas& canvas) {
                        Orda::DrawVerticalIndicator(canvas, 1.0f, 0.5f, {3, 0.5f}, 3, false);
                    });
                }).empty());
    EXPECT_TRUE(CaptureFeedback([] {
                    OnCanvas([&](Orda::Canvas& canvas) { Orda::DrawRudderIndicator(canvas, 1.0f, 0.5f, {-1, 0.5f}); });
                }).empty());
}

// Window coordinates are checked to within half a pixel. The left pointer's right edge lies on the
// scale at x 1.0 and it is 0.0207 wide; its middle is at 0.5 - 0.01675, the square-law height for
// 0.5.
TEST_F(Indicators, PointerTipSitsOnTheScale) {
    // Aileron 0.5 on the left: tip a quarter of the half scale above the centre.
    auto drawn = Polygons(CaptureFeedback([] {
        OnCanvas([&](Orda::Canvas& canvas) {
            Orda::DrawVerticalIndicator(canvas, 1.0f, 0.5f, {0, 0.5f}, Orda::kPointerLeft, false);
        });
    }));
    ASSERT_EQ(drawn.size(), 1u);
    const Bounds b = BoundsOf(drawn);
    EXPECT_NEAR(b.maxX, WinX(1.0), 0.5f);  // the tip touches the scale from the left
    EXPECT_NEAR(b.minX, WinX(1.0 - 0.0207), 0.5f);
    EXPECT_NEAR((b.minY + b.maxY) / 2, WinY(0.5 - 0.01675), 0.5f);

    // Rudder -1: tip at the left tick, base below.
    drawn = Polygons(CaptureFeedback([] {
        // At -1 the rudder pointer is centred at 1.0 - 0.1035, with one edge on the centre line
        // and the other 0.01379 beyond it.
        OnCanvas([&](Orda::Canvas& canvas) { Orda::DrawRudderIndicator(canvas, 1.0f, 0.5f, {0, -1.0f}); });
    }));
    ASSERT_EQ(drawn.size(), 1u);
    const Bounds r = BoundsOf(drawn);
    EXPECT_NEAR((r.minX + r.maxX) / 2, WinX(1.0 - 0.1035), 0.5f);
    EXPECT_NEAR(r.maxY, WinY(0.5), 0.5f);
    EXPECT_NEAR(r.minY, WinY(0.5 + 0.01379), 0.5f);
}

// A half scale has three lines instead of five, and none of its geometry goes past the centre
// line.
TEST_F(Indicators, SpoilersShowOnlyTheUpperHalf) {
    const auto drawn = Lines(CaptureFeedback([] {
        OnCanvas([&](Orda::Canvas& canvas) {
            Orda::DrawVerticalIndicator(canvas, 1.0f, 0.5f, {1, 0.0f}, Orda::kPointerRight, true);
        });
    }));
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(BoundsOf(drawn).minY, WinY(0.5), 0.5f);  // nothing below the centre
}

// The whole page, fed through the bus the way the host routes blocks.
class SysPage : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        bus.font = MakeTestFont();
        page = std::make_unique<SysScreen>(&bus);
        // The page spans 0 to 2 across and 0 to 1 down, the space that the groups' rectangles
        // below are given in.
        page->SetBounds(0.0f, 2.0f, 0.0f, 1.0f);
    }

    // White polygons (values and pointers) inside a unit rectangle.
    size_t WhitePolygonsIn(float x0, float y0, float x1, float y1) {
        // The page is drawn once, and a polygon counts only if its first vertex is white and its
        // whole box lies inside the rectangle. The window y axis runs the other way, so the
        // rectangle's bottom, y1, gives the lower window bound.
        size_t count = 0;
        for (const auto& p : Polygons(CaptureFeedback([&] { page->Draw(); }))) {
            if (!Is(p.vertices[0], kWhite)) continue;
            const Bounds b = BoundsOf({p});
            if (b.minX >= WinX(x0) && b.maxX <= WinX(x1) && b.minY >= WinY(y1) && b.maxY <= WinY(y0)) ++count;
        }
        return count;
    }

    OrdaTest::FakeBus bus;
    std::unique_ptr<SysScreen> page;
    // These blocks are served by pointer, so a test changes them in place and the next Simulate
    // picks the change up.
    DataHydraulics hydraulics;
    DataLandingGear gear;
    DataFlightControls controls;
};

// Every group must show white only in the third case. A missing block and a block with valid 0
// must both leave all three areas without values.
TEST_F(SysPage, EachGroupShowsValuesOnlyFromAValidBlock) {
    struct Group {
        const char* name;
        float x0, y0, x1, y1;  // where its white values go, R = 2
    };
    const Group hydraulicsArea{"hydraulic values", 0.8f, 0.19f, 1.5f, 0.25f};
    const Group wheelsArea{"wheel values", 0.0f, 0.38f, 2.0f, 0.6f};
    const Group surfacesArea{"surface pointers", 0.0f, 0.64f, 2.0f, 0.9f};

    struct Case {
        const char* name;
        bool provide;
        uint8_t valid;
        bool values;
    };
    const Case cases[] = {
        {"blocks missing", false, 1, false},
        {"blocks not yet valid", true, 0, false},
        {"blocks valid", true, 1, true},
    };
    hydraulics.reservoir1 = 0.97f;
    hydraulics.pressure1 = 2980.0f;
    gear.left.wheel[0] = {1.5f, 160.0f};
    controls.leftAileron = {0, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chained assignment sets all three valid flags to the case's value.
        hydraulics.valid = gear.valid = controls.valid = c.valid;
        if (c.provide) {
            bus.Provide(kDataHydraulics, &hydraulics);
            bus.Provide(kDataLandingGear, &gear);
            bus.Provide(kDataFlightControls, &controls);
        } else {
            // This clears the whole map, so the bus then serves no block at all.
            bus.blocks.clear();
        }
        // The captures come after a Simulate step, so the page sees this case's blocks.
        page->Simulate(0.01f);
        for (const Group& g : {hydraulicsArea, wheelsArea, surfacesArea})
            EXPECT_EQ(WhitePolygonsIn(g.x0, g.y0, g.x1, g.y1) > 0, c.values) << g.name;
    }
}

// The rows are reservoir percent above and pressure below, with system one on the left and system
// two on the right. 0.05 x 100 gives "5" and 0.0 psi gives "0".
TEST_F(SysPage, HydraulicValuesAreTruncated) {
    // Glyph count of each value tells its digits: 0.999 x 100 is 99, 3000.9 psi is 3000. Each
    // test-font glyph comes back as two triangles.
    hydraulics = {1, 0.999f, 3000.9f, 0.05f, 0.0f};
    bus.Provide(kDataHydraulics, &hydraulics);
    page->Simulate(0.01f);
    EXPECT_EQ(WhitePolygonsIn(0.87f, 0.19f, 1.2f, 0.215f), 2u * 2);   // "99"
    EXPECT_EQ(WhitePolygonsIn(1.23f, 0.19f, 1.6f, 0.215f), 1u * 2);   // "5"
    EXPECT_EQ(WhitePolygonsIn(0.87f, 0.216f, 1.2f, 0.245f), 4u * 2);  // "3000"
    EXPECT_EQ(WhitePolygonsIn(1.23f, 0.216f, 1.6f, 0.245f), 1u * 2);  // "0"
}

// Nothing is provided, so no white polygon may appear. The dark grey count is 25: three full
// scales of five lines, two spoiler half scales of three, and four for the rudder.
TEST_F(SysPage, MissingControlsLeaveAllSixIndicatorsDarkGreyWithoutPointers) {
    page->Simulate(0.01f);
    size_t darkGrey = 0;
    for (const auto& p : CaptureFeedback([&] { page->Draw(); })) {
        if (Is(p.vertices[0], kDarkGrey)) ++darkGrey;
        EXPECT_FALSE(p.IsPolygon() && Is(p.vertices[0], kWhite));
    }
    EXPECT_EQ(darkGrey, 3u * 5u + 2u * 3u + 4u);  // three full scales, two half, the rudder
}

}  // namespace
