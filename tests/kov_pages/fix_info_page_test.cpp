// FIX INFO typed one key per step over the sample region: an unknown name, a fix taken with
// the radial/distance line after it, and a name two navaids share.
#include "plugins/kov/pages/page_fix.h"
#include "tests/kov_pages/flight_pages_fixture.h"
#include "tests/kov_pages/sample_nav_world.h"
#include "varnel/navaid.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

const Lines kFixInfo = {
    "        FIX INFO",
    " FIX   RAD/DIS FR",
    "",
    " RAD/ DIS ETA  DTG   ALT",
    "", "", "", "", "", "", "", "", "",
};

Lines WithScratchpad(Lines screen, const std::string& scratchpad) {
    screen.push_back(scratchpad);
    return screen;
}

class FixInfoPageTest : public FlightPagesTest {
protected:
    SampleNavWorld world;

    void SetUp() override {
        core.databaseImpl = &world.db;
        FlightPagesTest::SetUp();
        Type(unit, {"FIX"});
    }
    PEX::PageFix* Page() { return dynamic_cast<PEX::PageFix*>(unit.currentPage.get()); }
};

TEST_F(FixInfoPageTest, UnknownNameKeepsTheScratchpad) {
    EXPECT_EQ(Screen(), WithScratchpad(kFixInfo, ""));
    Type(unit, {"XYZZY", "1L"});
    EXPECT_EQ(Screen(), WithScratchpad(kFixInfo, "NOT IN DATA BASE"));
    Type(unit, {"CLR"});
    EXPECT_EQ(Scratchpad(), "XYZZY");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->fix, nullptr);
}

// The page keeps the fix but shows no data lines: a radial and distance typed after it stay in
// the scratchpad, since no key takes them.
TEST_F(FixInfoPageTest, FixThenRadialAndDistance) {
    Type(unit, {"DPK", "1L"});
    EXPECT_EQ(Screen(), WithScratchpad(kFixInfo, ""));
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->fix, nullptr);
    EXPECT_EQ(Page()->fix->ident, "DPK");

    Type(unit, {"090/10", "2L"});
    EXPECT_EQ(Screen(), WithScratchpad(kFixInfo, "090/10"));
    EXPECT_EQ(Copy().messageLight, 0);
    Type(unit, {"1L"});
    EXPECT_EQ(Scratchpad(), "NOT IN DATA BASE") << "1L reads every entry as a fix name";
    EXPECT_EQ(Page()->fix->ident, "DPK") << "the fix stays";
    Type(unit, {"CLR HELD", "CLR HELD", "1L"});
    EXPECT_EQ(Scratchpad(), "") << "1L without an entry does nothing";
    EXPECT_EQ(Page()->fix->ident, "DPK");
}

TEST_F(FixInfoPageTest, SharedNameGoesThroughSelDesired) {
    Type(unit, {"NEL", "1L"});
    EXPECT_EQ(Copy().titleLine.text, "SEL DESIRED NEL");
    Type(unit, {"1L"});
    EXPECT_EQ(Screen(), WithScratchpad(kFixInfo, ""));
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->fix, nullptr);
    EXPECT_EQ(Page()->fix->type, kNavDME) << "the first candidate";
}

}  // namespace
}  // namespace pex_test
