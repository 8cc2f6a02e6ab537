// N1 LIMIT in the air (a layout the planning deck never shows): thrust modes, their marks and the
// reduced climb selections, following the on-ground state at each render.
#include "plugins/kov/pages/page.h"
#include "tests/kov_pages/pex_fixture.h"

namespace pex_test {
namespace {

TEST_F(PexUnitTest, N1LimitInTheAirSelectsModesAndReducedClimb) {
    core.inTheAir = true;
    unit.Step();
    Press(unit, {"N1 LIMIT"});
    unit.Step();  // the page shows a key at the next render
    const std::vector<std::string> air = {
        "        N1 LIMIT",
        "",
        "<AUTO",
        "",
        "<GA           91.8/ 91.8",
        "",
        "<CON          90.5/ 90.5",
        "",
        "<CLB          90.5/ 90.5",
        "",
        "<CRZ          86.8/ 86.8",
        "------REDUCED CLB------",
        "<CLB-1            CLB-2>",
        "",
    };
    EXPECT_EQ(ScreenOf(unit), air);
    EXPECT_EQ(Copy().lines[PEX::CentreLeftRecord(0)].text, "  <ACT>");

    Press(unit, {"4L", "6R"});
    unit.Step();
    DataPEX screen = Copy();
    EXPECT_EQ(core.flightManagement.perfModified.n1LimitMode, 3);
    EXPECT_EQ(screen.lines[PEX::CentreLeftRecord(0)].text, "");
    EXPECT_EQ(screen.lines[PEX::CentreLeftRecord(3)].text, "  <ACT>");
    EXPECT_EQ(core.climbThrust, 2);
    EXPECT_EQ(screen.lines[PEX::CentreRightRecord(5)].text, "<SEL>    ");
    Press(unit, {"6L"});
    unit.Step();
    EXPECT_EQ(core.climbThrust, 1);
    EXPECT_EQ(Copy().lines[PEX::CentreLeftRecord(5)].text, "    <SEL>");
    EXPECT_EQ(Copy().lines[PEX::CentreRightRecord(5)].text, "");

    // Landing brings the ground layout back at the next render; the same key now picks TO-2.
    core.inTheAir = false;
    unit.Step();
    EXPECT_EQ(ScreenOf(unit)[12], "<PERF INIT      TAKEOFF>");
    Press(unit, {"4L"});
    EXPECT_EQ(core.flightManagement.takeoff.takeoffThrust, 2);
    EXPECT_EQ(core.flightManagement.perfModified.n1LimitMode, 3);
}

}  // namespace
}  // namespace pex_test
