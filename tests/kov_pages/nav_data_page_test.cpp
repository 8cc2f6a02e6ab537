// NAV DATA typed one key per step over the sample region's navaids and waypoints: each kind of
// look-up with its entry format, navaid idents of one to four letters, a name two navaids share
// going through SEL DESIRED in database order, and the supplemental mode.
#include <memory>

#include "plugins/kov/pages/page_nav_data.h"
#include "plugins/kov/pages/validators.h"
#include "tests/kov_pages/flight_pages_fixture.h"
#include "tests/kov_pages/sample_nav_world.h"
#include "varnel/navaid.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

const Lines kEmptyPage = {
    "      REF NAV DATA",
    " WPT IDENT  NAVAID IDENT",
    "-----               ----",
    " AIRPORT IDENT",
    "----            SUMMARY>",
    "", "", "", "", "", "", "------------",
    "<INDEX      NAV OPTIONS>",
    "",
};

class NavDataPageTest : public FlightPagesTest {
protected:
    SampleNavWorld world;

    void SetUp() override {
        core.databaseImpl = &world.db;
        core.supplemental = &world.supplemental;
        FlightPagesTest::SetUp();
    }
    PEX::PageNavData* Page() { return dynamic_cast<PEX::PageNavData*>(unit.currentPage.get()); }
};

TEST_F(NavDataPageTest, WaypointAirportAndNavaid) {
    Type(unit, {"INIT REF", "1R"});
    EXPECT_EQ(Screen(), kEmptyPage);
    Type(unit, {"AALST", "1L", "KJFK", "2L", "DPK", "1R"});
    const Lines expected = {
        "      REF NAV DATA",
        " WPT IDENT  NAVAID IDENT",
        "AALST                DPK",
        " AIRPORT IDENT",
        "KJFK            SUMMARY>",
        "", "", "", "", "", "", "------------",
        "<INDEX      NAV OPTIONS>",
        "",
    };
    EXPECT_EQ(Screen(), expected);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->waypoint->objectClass, NavObjectClass::kWaypoint);
    EXPECT_EQ(Page()->navaid->objectClass, NavObjectClass::kNavaid);
    EXPECT_EQ(Page()->airport->ident, "KJFK");
    Type(unit, {"6L"});
    EXPECT_EQ(Copy().titleLine.text, "INIT/REF INDEX");
}

struct EntryCase {
    const char* entry;
    const char* key;
    const char* message;  ///< null when the entry is taken
    const char* line;     ///< the line's text afterwards
    const char* why;
};

int RecordOfKey(const std::string& key) { return (key[0] - '1') + (key[1] == 'R' ? 6 : 0); }

// Navaid idents are mostly two or three letters; a refused entry keeps what the line showed and
// the entry comes back with CLR for correction.
TEST_F(NavDataPageTest, EntriesByLine) {
    const EntryCase cases[] = {
        {"Q", "1R", nullptr, "Q", "one-letter navaid"},
        {"JF", "1R", nullptr, "JF", "two-letter NDB"},
        {"DPK", "1R", nullptr, "DPK", "three-letter VOR/DME"},
        {"KJFK", "1R", "NOT IN DATA BASE", "----", "four letters are a navaid ident, but no navaid has it"},
        {"ABBEY", "1R", "INVALID ENTRY", "----", "five letters are no navaid ident"},
        {"D1", "1R", "INVALID ENTRY", "----", "digit"},
        {"AALST", "1R", "INVALID ENTRY", "----", "five letters, though a waypoint has them"},
        {"ABBEY", "1L", "NOT IN DATA BASE", "-----", "five letters naming only a navaid: navaids are filtered out"},
        {"ADENE", "1L", nullptr, "ADENE", "waypoint"},
        {"DPK", "1L", "INVALID ENTRY", "-----", "waypoint idents have five letters"},
        {"KLGA", "2L", "NOT IN DATA BASE", "----", "airport the database lacks"},
        {"KJF", "2L", "INVALID ENTRY", "----", "three letters are no airport"},
        {"KJFK", "2L", nullptr, "KJFK", "airport"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.why);
        FlightPagesCore caseCore;
        caseCore.databaseImpl = &world.db;
        PEXUnit caseUnit(0, &caseCore);
        caseUnit.Step();
        Type(caseUnit, {"INIT REF", "1R", c.entry, c.key});
        DataPEX screen;
        caseUnit.CopyScreen(&screen);
        EXPECT_EQ(screen.lines[RecordOfKey(c.key)].text, c.line);
        EXPECT_EQ(screen.scratchpad, c.message ? c.message : "");
        if (!c.message) continue;
        Type(caseUnit, {"CLR"});
        caseUnit.CopyScreen(&screen);
        EXPECT_EQ(screen.scratchpad, c.entry) << "the entry comes back for correction";
    }
}

TEST(NavaidIdentFormat, OneToFourLetters) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"Q", true}, {"JF", true}, {"DPK", true}, {"KJFK", true}, {"dpk", true},
        {"", false}, {"ABBEY", false}, {"D1", false}, {"D K", false}, {"-", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PEX::IsValidEntry(c.text, PEX::kFormatNavaidIdent), c.valid) << c.text;
}

// NEL is both a DME and an NDB: SEL DESIRED lists them in database order (no reference to sort
// by; sorted by distance from the New York area the NDB, a little nearer, would come first) and
// the choice comes back to NAV DATA with the same key.
TEST_F(NavDataPageTest, NavaidNameSharedByTwoOpensSelDesiredUnsorted) {
    Type(unit, {"INIT REF", "1R", "NEL", "1R"});
    const Lines selection = ScreenLines(Copy());
    EXPECT_EQ(selection[0], "    SEL DESIRED NEL");
    EXPECT_EQ(selection[1], " DME    LAKEHURST");
    EXPECT_EQ(selection[2], "111.8 N40\xB0" "02.2 W074\xB0" "21.2");
    EXPECT_EQ(selection[3], " NDB    LAKEHURST");
    EXPECT_EQ(selection[4], "396   N40\xB0" "02.7 W074\xB0" "20.1");
    EXPECT_EQ(selection[5], "");
    EXPECT_EQ(Copy().scratchpad, "");

    Type(unit, {"2L"});
    EXPECT_EQ(Copy().titleLine.text, "REF NAV DATA");
    EXPECT_EQ(Copy().lines[6].text, "NEL");
    EXPECT_EQ(Copy().scratchpad, "");
    ASSERT_NE(Page(), nullptr);
    ASSERT_NE(Page()->navaid, nullptr);
    EXPECT_EQ(Page()->navaid->type, kNavNDB) << "the second candidate, as chosen";
}

TEST_F(NavDataPageTest, SupplementalModeSearchesOnlyThePilotsDatabase) {
    Type(unit, {"INIT REF", "SUPP", "1R"});
    EXPECT_EQ(Copy().titleLine.text, "SUPP NAV DATA");
    Type(unit, {"HOMER", "1L", "HM", "1R"});
    DataPEX screen = Copy();
    EXPECT_EQ(screen.lines[0].text, "HOMER");
    EXPECT_EQ(screen.lines[6].text, "HM");
    const EntryCase mainOnly[] = {
        {"AALST", "1L", "NOT IN DATA BASE", "HOMER", "waypoint of the navigation database"},
        {"DPK", "1R", "NOT IN DATA BASE", "HM", "navaid of the navigation database"},
        {"KJFK", "2L", "NOT IN DATA BASE", "----", "airport of the navigation database"},
    };
    for (const EntryCase& c : mainOnly) {
        SCOPED_TRACE(c.why);
        Type(unit, {"CLR HELD", c.entry, c.key});
        screen = Copy();
        EXPECT_EQ(screen.scratchpad, c.message);
        EXPECT_EQ(screen.lines[RecordOfKey(c.key)].text, c.line);
        Type(unit, {"CLR", "CLR HELD"});
    }

    // The navigation database knows nothing of the pilot's objects.
    Type(unit, {"INIT REF", "1R", "HOMER", "1L"});
    EXPECT_EQ(Copy().titleLine.text, "REF NAV DATA");
    EXPECT_EQ(Scratchpad(), "NOT IN DATA BASE");
}

TEST_F(NavDataPageTest, WithoutSupplementalDatabaseNothingIsFound) {
    core.supplemental = nullptr;
    Type(unit, {"INIT REF", "SUPP", "1R", "HM", "1R"});
    EXPECT_EQ(Scratchpad(), "NOT IN DATA BASE");
    EXPECT_EQ(Copy().lines[6].text, "----");
}

}  // namespace
}  // namespace pex_test
