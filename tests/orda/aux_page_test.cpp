// The auxiliary page: its texts as tables, and the values the step keeps from the blocks the
// test writes, one step at a time, through missing and invalid blocks.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "plugins/orda/auxiliary/aux_screen.h"
#include "plugins/orda/auxiliary/aux_texts.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"
#include "tests/draw/test_font.h"
#include "tests/orda/fake_bus.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_radio_nav.h"

namespace {

TEST(AuxTexts, CallSignFromTheAirlinesInitials) {
    struct Case {
        const char* airline;
        int32_t number;
        bool made;
        const char* callSign;
    };
    const Case cases[] = {
        {"Blue Sky Air", 42, true, "BSA42"},
        {"  Blue   Sky  ", 7, true, "BS7"},  // runs of blanks make no empty words
        {"Varnel", 1234, true, "V1234"},
        {"", 42, false, "previous"},       // empty airline keeps the previous call sign
        {"Blue Sky Air", 0, false, "previous"},
        {"Blue Sky Air", -3, false, "previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airline);
        char out[40] = "previous";
        EXPECT_EQ(Orda::MakeCallSign(c.airline, c.number, out, sizeof out), c.made);
        EXPECT_STREQ(out, c.callSign);
    }
    char small[4] = "";
    EXPECT_TRUE(Orda::MakeCallSign("Blue Sky Air", 42, small, sizeof small));
    EXPECT_STREQ(small, "BSA");  // cut to the buffer
}

TEST(AuxTexts, ElapsedTimeInMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{0.0f, "00:00"}, {59.9f, "00:59"}, {60.0f, "01:00"}, {3725.0f, "62:05"}, {6000.5f, "100:00"}};
    for (const Case& c : cases) {
        char out[16];
        Orda::FormatElapsedTime(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

TEST(AuxTexts, UtcClockAndDate) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    char time[24], date[24];
    Orda::FormatUtcClock(t, time, sizeof time, date, sizeof date);
    EXPECT_STREQ(time, "14:07:09z");
    EXPECT_STREQ(date, "  05 03 26");
}

class AuxStep : public ::testing::Test {
protected:
    void SetUp() override {
        transponder.valid = 1;
        transponder.transponderCode = 7421;
        ident.valid = 1;
        ident.atcId = "N123VA";
        ident.atcAirline = "Blue Sky Air";
        ident.flightNumber = 42;
        ident.textLock = &identLock;
        management.valid = 1;
        bus.modified.flightNumber = "BSA42";
        bus.routesProvided = true;
        bus.Provide(kDataTransponder, &transponder);
        bus.Provide(kDataFlightIdent, &ident);
        bus.Provide(kDataFlightManagement, &management);
    }

    std::string Shown() {
        const AuxScreen::Values v = page.GetValues();
        return std::string(v.flightNumber) + "|" + std::to_string(v.transponderCode) + "|" + v.callSign + "|" +
               v.tailNumber;
    }

    OrdaTest::FakeBus bus;
    AuxScreen page{&bus};
    DataTransponder transponder;
    DataFlightIdent ident;
    std::mutex identLock;
    DataFlightManagement management;
};

TEST_F(AuxStep, ValuesFollowValidBlocksAndKeepTheirLastState) {
    EXPECT_EQ(Shown(), "|0||");  // nothing before the first step

    page.Simulate(0.01f);
    EXPECT_EQ(Shown(), "BSA42|7421|BSA42|N123VA");

    // Blocks go invalid or away: the page keeps what it had.
    transponder.valid = 0;
    transponder.transponderCode = 1200;
    ident.valid = 0;
    ident.atcId = "changed";
    bus.Withdraw(kDataFlightManagement);
    bus.modified.flightNumber = "XX1";
    page.Simulate(0.01f);
    EXPECT_EQ(Shown(), "BSA42|7421|BSA42|N123VA");

    // Back again: the new values show; an empty airline keeps the call sign, not the tail.
    transponder.valid = 1;
    ident.valid = 1;
    ident.atcAirline = "";
    bus.Provide(kDataFlightManagement, &management);
    page.Simulate(0.01f);
    EXPECT_EQ(Shown(), "XX1|1200|BSA42|changed");
}

TEST_F(AuxStep, RoutesAreAskedOnlyOnceTheFlightManagementIsValid) {
    management.valid = 0;
    page.Simulate(0.01f);
    EXPECT_STREQ(page.GetValues().flightNumber, "");
    bus.routesProvided = false;  // the query answering false keeps the text too
    management.valid = 1;
    page.Simulate(0.01f);
    EXPECT_STREQ(page.GetValues().flightNumber, "");
}

class AuxDraw : public DrawTest::DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        bus.font = DrawTest::MakeTestFont();
        page.SetBounds(0.0f, 2.0f, 0.0f, 1.0f);
    }

    // White glyphs (two triangles each) on the elapsed-time row, right of the date (R' - 0.179 is where it ends).
    size_t ElapsedGlyphs() {
        size_t count = 0;
        const float rs = 2.0f * 3.8759692f;
        for (const auto& p : DrawTest::Polygons(DrawTest::CaptureFeedback([&] { page.Draw(); }))) {
            const DrawTest::Bounds b = DrawTest::BoundsOf({p});
            const float right = WinX(0.258 * (rs - 0.179)), top = WinY(0.13 + 0.258 * 0.90);
            if (p.vertices[0].r > 0.99f && p.vertices[0].b > 0.99f && b.maxX <= right + 0.5f &&
                b.minX > WinX(0.258 * (rs - 0.8)) && b.minY < top && b.maxY > WinY(1.0))
                ++count;
        }
        return count / 2;
    }

    OrdaTest::FakeBus bus;
    AuxScreen page{&bus, [] { return static_cast<std::time_t>(1772719629); }};  // 2026-03-05 14:07:09
    DataFlightManagement management;
};

TEST_F(AuxDraw, ElapsedTimeFromFlightTimeOrZero) {
    page.Simulate(0.01f);
    EXPECT_EQ(ElapsedGlyphs(), 5u);  // "00:00" without the block
    management.valid = 1;
    management.flightTime = 6000.0f;  // "100:00"
    bus.Provide(kDataFlightManagement, &management);
    page.Simulate(0.01f);
    EXPECT_EQ(ElapsedGlyphs(), 6u);
}

}  // namespace
