// LATERAL OFFSET, ALTERNATE DESTS and KOV COMM: their layouts, the keys that open other pages and
// the keys that do nothing.
#include "tests/kov_pages/flight_pages_fixture.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to FlightPagesTest; it only groups these page tests under their own name.
class PromptPagesTest : public FlightPagesTest {};

TEST_F(PromptPagesTest, LateralOffset) {
    // INIT REF opens the index, and its 6L opens LATERAL OFFSET.
    Type(unit, {"INIT REF", "6L"});
    // Fourteen lines: the title, the label and data rows, and last the scratchpad, which stays
    // empty because nothing is typed.
    const Lines expected = {
        "     LATERAL OFFSET",
        "",
        "",
        "OFFSET DIST",
        "------",
        "START WAYPOINT",
        "------",
        "END WAYPOINT",
        "------",
        "",
        "",
        "------------------------",
        "<ERASE",
        "",
    };
    EXPECT_EQ(Screen(), expected);
    Type(unit, {"2L", "3L", "6L", "1R", "6R"});
    // Each of these keys must leave every line as it was, so none of them opens a page or changes
    // a field.
    EXPECT_EQ(Screen(), expected) << "only 1L acts";
    Type(unit, {"1L"});
    EXPECT_EQ(Copy().titleLine.text, "IDENT");
}

TEST_F(PromptPagesTest, AlternateDestinations) {
    Type(unit, {"INIT REF", "3R"});
    const Lines expected = {
        "    ALTERNATE DESTS",
        "ALTN ETA  DTG  VIA  FUEL",
        "", "", "", "", "", "", "", "", "",
        "WEATHER",
        "<REQUEST  NEAREST ARPTS>",
        "",
    };
    EXPECT_EQ(Screen(), expected);
    // KJFK is typed between the two 1L presses, so the second 1L finds an entry in the scratchpad
    // and still does nothing with it.
    Type(unit, {"1L", "6L", "1R", "6R", "KJFK", "1L"});
    Lines typed = expected;
    // The last screen line carries the scratchpad, so the typed KJFK is the only line that may
    // differ from the layout.
    typed.back() = "KJFK";
    EXPECT_EQ(Screen(), typed) << "no key acts";
}

TEST_F(PromptPagesTest, KovComm) {
    // KOV COMM is a page key of its own and opens the page with no INIT REF step.
    Type(unit, {"KOV COMM"});
    const Lines expected = {
        "        KOV COMM",
        " FLT PLAN",
        "<REQUEST",
        " WINDS",
        "<REQUEST",
        "", "", "", "", "", "", "",
        "<INDEX",
        "",
    };
    EXPECT_EQ(Screen(), expected);
    Type(unit, {"1L", "2L", "1R"});
    // The REQUEST prompts on 1L and 2L, and the empty 1R, change nothing; only 6L (<INDEX) leaves
    // the page.
    EXPECT_EQ(Screen(), expected);
    Type(unit, {"6L"});
    EXPECT_EQ(Copy().titleLine.text, "INIT/REF INDEX");
}

}  // namespace
}  // namespace pex_test
