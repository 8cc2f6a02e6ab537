// PROGRESS on the grid world of the route tests, typed one key per step: the fixes behind, at
// and after the active leg and the destination, each guarded where the active leg stands at an
// end of the legs, " MOD" after a change to an executed route, and the other three pages.
#include <sstream>

#include "plugins/kov/pages/page.h"
#include "plugins/kov/route/route.h"
#include "tests/kov_pages/flight_pages_fixture.h"
#include "tests/kov_route/route_fixture.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

// The aircraft at KJFK's reference point, 40N 73W: DPK lies 30.0 NM north of it, BRIGS 54.8 NM
// to the north-east, HFD 90.1 NM and KEWR 120.1 NM north; 04L's threshold 0.6 NM south.
const char kFromLabels[] = "          ALT  ATA  FUEL";
// Distances to go are whole miles cut toward zero: 54.8 becomes 54, 90.1 becomes 90, 120.1 becomes
// 120 and 04L's 0.6 becomes 0. Every ETA is 0000Z and every FUEL is 0.0.
const char kToLabels[] = "          DTG  ETA  FUEL";
const char k04L[] = "04L        0  0000Z  0.0";
const char kDpk[] = "DPK        30 0000Z  0.0";
const char kBrigs[] = "BRIGS      54 0000Z  0.0";
const char kHfd[] = "HFD        90 0000Z  0.0";
const char kKewr[] = "KEWR      120 0000Z  0.0";

struct GuardCase {
    // Idents are split on blanks by SetLegs, so an empty string gives a route with no legs.
    const char* legs;  ///< idents of the display legs, "-" for a leg without a fix
    uint32_t activeLeg;
    bool destination;
    Lines rows;        ///< label and text of rows 1 to 4
    const char* why;
};

const GuardCase kGuardCases[] = {
    {"04L DPK BRIGS HFD", 0, true,
     {"", "", kToLabels, k04L, "   0\xB0", kDpk, " DEST", kKewr},
     "first leg active: nothing lies behind it"},
    {"04L DPK BRIGS HFD", 2, true,
     {kFromLabels, "DPK       5000", "  89\xB0     DTG  ETA  FUEL", kBrigs, " 323\xB0", kHfd, " DEST", kKewr},
     "a leg in the middle: altitude of the fix behind, courses from the fix before each"},
    {"04L DPK BRIGS HFD", 3, true,
     {kFromLabels, "BRIGS    FL240", " 323\xB0     DTG  ETA  FUEL", kHfd, "", "", " DEST", kKewr},
     "last leg active: nothing after it"},
    {"04L DPK BRIGS HFD", 4, true,
     {kFromLabels, "HFD", "", "", "", "", " DEST", kKewr},
     "active leg just past the end"},
    {"04L DPK BRIGS HFD", 100, true,
     {"", "", "", "", "", "", " DEST", kKewr},
     "active leg far past the end"},
    {"04L DPK BRIGS HFD", 1, false,
     {kFromLabels, "04L", "   0\xB0     DTG  ETA  FUEL", kDpk, "  89\xB0", kBrigs, "", ""},
     "no destination"},
    {"04L - BRIGS", 1, true,
     {kFromLabels, "04L", "", "", "", "", " DEST", kKewr},
     "active leg without a fix"},
    {"04L - BRIGS", 2, true,
     {"", "", kToLabels, kBrigs, "", "", " DEST", kKewr},
     "leg behind without a fix: no course either"},
    {"04L", 0, false,
     {"", "", kToLabels, k04L, "", "", "", ""},
     "one-leg route shows only the TO line"},
    {"", 0, false,
     {"", "", "", "", "", "", "", ""},
     "no legs"},
};

class ProgressPageTest : public FlightPagesTest {
protected:
    RouteFixture::World world;
    Route modified;
    Route active;

    void SetUp() override {
        core.modifiedRoute = &modified;
        core.activeRoute = &active;
        core.databaseImpl = &world.db;
        core.flightManagement.latitude = 40.0;
        core.flightManagement.longitude = -73.0;
        // The fuel of 12345 appears on the FUEL QTY row as 12.3.
        core.flightManagement.perfModified.fuel = {12345.0f, kPerfComputed};
        core.airData.valid = 1;
        // Wind 270 at 15 is expected on row 6 as 270/ 15KT next to the NAV STATUS prompt.
        core.airData.windDirection = 270.0f;
        core.airData.windSpeed = 15.0f;
        FlightPagesTest::SetUp();
    }

    NavObject* Named(const std::string& ident) {
        // 04L is KJFK's runway, - stands for a leg without a fix, and any other ident is a fix of
        // the world.
        if (ident == "04L") return world.db.FindRunway(world.AirportOf("KJFK"), "04L");
        return ident == "-" ? nullptr : world.Fix(ident.c_str());
    }

    /// Display legs by ident, with the altitudes the fixes behind the active leg show.
    void SetLegs(Route& route, const std::string& idents) {
        // The legs are cleared first, so each guard case starts from its own legs. Only DPK and
        // BRIGS get altitude constraints, which is why HFD shows none on the FROM line.
        route.legs.clear();
        std::istringstream words(idents);
        for (std::string ident; words >> ident;) {
            RouteLeg leg;
            leg.fix = Named(ident);
            if (ident == "DPK") leg.altitudeConstraint = 5000.0f;
            if (ident == "BRIGS") leg.altitudeConstraint = 24000.0f;
            route.legs.push_back(leg);
        }
    }
};

TEST_F(ProgressPageTest, RouteLinesGuardedAtBothEnds) {
    for (const GuardCase& c : kGuardCases) {
        SCOPED_TRACE(c.why);
        SetLegs(modified, c.legs);
        modified.activeLegIndex = c.activeLeg;
        modified.arrival.airport = c.destination ? world.AirportOf("KEWR") : nullptr;
        modified.flightNumber = "VRN22";
        Type(unit, {"PROG"});
        const Lines screen = Screen();
        // Stops the loop before the slices below could run past the end of a short screen.
        ASSERT_EQ(screen.size(), 14u);
        EXPECT_EQ(screen[0], "     VRN22 PROGRESS");
        EXPECT_EQ(Lines(screen.begin() + 1, screen.begin() + 9), c.rows);
        const Lines bottom = {" TO T/C         FUEL QTY", "                    12.3", " WIND",
                              "270\xB0/ 15KT   NAV STATUS>", ""};
        EXPECT_EQ(Lines(screen.begin() + 9, screen.end()), bottom);
    }
}

TEST_F(ProgressPageTest, TimeAndKnotsAreSmall) {
    SetLegs(modified, "04L DPK");
    Type(unit, {"PROG"});
    const DataPEX screen = Copy();
    const DataPEXLine& eta = screen.lines[PEX::CentreRightRecord(1)];
    // In 0000Z only the Z at index 4 is small. In the wind text index 7 is the digit 5, which is
    // large, and the K at index 8 starts the small unit.
    ASSERT_EQ(eta.text, "0000Z");
    EXPECT_EQ(eta.smallFont[3], 0);
    EXPECT_NE(eta.smallFont[4], 0) << "Z";
    const DataPEXLine& wind = screen.lines[PEX::LeftRecord(5)];
    ASSERT_EQ(wind.text, "270\xB0/ 15KT");
    EXPECT_EQ(wind.smallFont[7], 0);
    EXPECT_NE(wind.smallFont[8], 0) << "KT";
}

TEST_F(ProgressPageTest, WindLineNeedsTheAirDataBlock) {
    core.airData.windDirection = 5.0f;
    core.airData.windSpeed = 8.0f;
    Type(unit, {"PROG"});
    // A direction of 5 is padded to 005 and a speed of 8 to three columns.
    EXPECT_EQ(Screen()[12], "005\xB0/  8KT   NAV STATUS>");
    core.airData.valid = 0;
    unit.Step();
    // With the air data block invalid the wind text goes blank, while the NAV STATUS prompt stays.
    EXPECT_EQ(Screen()[12], "             NAV STATUS>");
}

// Before the simulator's first position the distances would be measured from 0N 0E.
TEST_F(ProgressPageTest, NoDistancesBeforeThePositionIsKnown) {
    SetLegs(modified, "04L DPK");
    modified.arrival.airport = world.AirportOf("KEWR");
    core.positionKnown = false;
    Type(unit, {"PROG"});
    Lines screen = Screen();
    // With positionKnown false the DTG column is left blank, and ETA and FUEL are still drawn.
    EXPECT_EQ(screen[4], "04L           0000Z  0.0");
    EXPECT_EQ(screen[6], "DPK           0000Z  0.0");
    EXPECT_EQ(screen[8], "KEWR          0000Z  0.0");
    core.positionKnown = true;
    // One Step after the position becomes known is enough for the distances to appear.
    unit.Step();
    screen = Screen();
    EXPECT_EQ(screen[4], k04L);
    EXPECT_EQ(screen[8], kKewr);
}

// EXEC makes the route active; a later change to it is shown on row 4.
TEST_F(ProgressPageTest, ModLabelAfterAChangeToTheExecutedRoute) {
    world.Build(&modified, "KJFK 04L DCT DPK DCT BRIGS KEWR");
    modified.Rebuild(&world.db);
    Execute(&modified, &active);
    Type(unit, {"PROG"});
    Lines screen = Screen();
    EXPECT_EQ(screen[7], " DEST");
    EXPECT_EQ(screen[8], kKewr);

    // Appending HFD to the executed route and rebuilding makes the DEST label read MOD. Erase then
    // puts DEST back.
    modified.AppendEntry("", world.Fix("HFD"));
    modified.Rebuild(&world.db);
    unit.Step();
    screen = Screen();
    EXPECT_EQ(screen[7], " MOD");
    EXPECT_EQ(screen[8], kKewr);

    Erase(&modified, &active);
    unit.Step();
    EXPECT_EQ(Screen()[7], " DEST");
}

TEST_F(ProgressPageTest, OtherPagesAndNoKeys) {
    modified.flightNumber = "VRN22";
    Type(unit, {"PROG", "NEXT PAGE"});
    const Lines reports = {
        "     VRN22 PROGRESS",
        " TAILWIND      CROSSWIND",
        "",
        " WIND                TAS",
        "", "", "", "", "",
        "PRE-FLIGHT      PROGRESS",
        "<REPORT          REPORT>",
        "WEATHER         POSITION",
        "<REQUEST         REPORT>",
        "",
    };
    EXPECT_EQ(Screen(), reports);
    Type(unit, {"NEXT PAGE"});
    const Lines rta = {
        "      RTA PROGRESS",
        " RTA WPT",
        "------",
        "", "", "", "", "", "", "", "",
        "------------------------",
        "<LIMITS       PRIOR RTA>",
        "",
    };
    EXPECT_EQ(Screen(), rta);
    Type(unit, {"NEXT PAGE", "NEXT PAGE"});
    const Lines rnp = {"      RNP PROGRESS", "", "", "", "", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(Screen(), rnp);
    EXPECT_EQ(Copy().pageNumber, 4);
    EXPECT_EQ(Copy().pageCount, 4);

    // Three PREV PAGE keys go back from page 4 to page 1, and KJFK is left in the scratchpad for
    // the line keys.
    Type(unit, {"PREV PAGE", "PREV PAGE", "PREV PAGE", "KJFK"});
    // Page 1 has no line key actions, so no key changes the page or takes the scratchpad.
    for (const char* key : {"1L", "2L", "3L", "4L", "5L", "6L", "1R", "2R", "3R", "4R", "5R", "6R"}) {
        Type(unit, {key});
        EXPECT_EQ(Copy().titleLine.text, "VRN22 PROGRESS") << key;
        EXPECT_EQ(Scratchpad(), "KJFK") << key;
    }
}

}  // namespace
}  // namespace pex_test
