// VNAV typed one key per step: the cruise altitude entered on the climb page in both altitude
// forms, refused entries, the three layouts, and the mode and target texts.
#include "plugins/kov/pages/page_vnav.h"
#include "plugins/kov/route/route.h"
#include "tests/kov_pages/flight_pages_fixture.h"
#include "varnel/airport.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

class VnavPageTest : public FlightPagesTest {
protected:
    // Returns a reference into the core, so a test can both read the record the climb page writes
    // and seed it before typing, as CruiseAndDescentPages does.
    PerfInitRecord& Record() { return core.flightManagement.perfModified; }
};

// The blank climb page comes first, then FL350 is typed and put on 1L. The data line under CRZ ALT
// fills, and the record holds 35000 ft marked as entered.
TEST_F(VnavPageTest, ClimbPageTakesTheCruiseAltitudeAsFlightLevel) {
    Type(unit, {"VNAV"});
    // Fourteen rows: the title, five label and data pairs, then the prompts under the divider. A
    // blank data row means no value yet.
    const Lines empty = {
        "        ECON CLB",
        " CRZ ALT",
        "",
        " TGT SPD",
        "",
        " SPD REST",
        "",
        "------------",
        "<ECON",
        "            ------------",
        "<MAX RATE       ENG OUT>",
        "",
        "<MAX ANGLE          RTA>",
        "",
    };
    EXPECT_EQ(Screen(), empty);
    // Three pages: climb, cruise and descent.
    EXPECT_EQ(Copy().pageCount, 3);

    // Type presses the keys in order. The scratchpad takes FL350, then 1L moves it to the first
    // data line.
    Type(unit, {"FL350", "1L"});
    Lines expected = empty;
    // Row 2 is the data row under the CRZ ALT label.
    expected[2] = "FL350";
    EXPECT_EQ(Screen(), expected);
    EXPECT_EQ(Record().cruiseAltitude.value, 35000.0f);
    EXPECT_EQ(Record().cruiseAltitude.source, kPerfEntered);
    // The 18000 ft transition altitude is what makes FL180 show in feet in CruiseAltitudeEntries.
    EXPECT_EQ(Record().transitionAltitude.value, 18000.0f);
    // lines[0] of the copied screen is the CRZ ALT data line, the one screen row 2 shows.
    EXPECT_EQ(Copy().lines[0].smallFont[0], 0) << "the pilot's entry in large characters";
}

// One scratchpad entry and the result it must give. A null shown marks a refusal, and then
// storedFt is not compared.
struct AltitudeCase {
    const char* entry;
    float storedFt;    ///< 0: refused
    const char* shown;
    const char* why;
};

TEST_F(VnavPageTest, CruiseAltitudeEntries) {
    // A bare 350 is read as hundreds of feet, 350 × 100 = 35000, and shows as FL350. FL180 equals
    // the transition altitude, so it shows as 18000. Two-digit flight levels, single digits,
    // five-digit feet and letters are all refused.
    const AltitudeCase cases[] = {
        {"FL350", 35000.0f, "FL350", "flight level"},
        {"350", 35000.0f, "FL350", "hundreds of feet"},
        {"FL180", 18000.0f, "18000", "at the transition altitude: feet"},
        {"90", 9000.0f, "9000", "two digits"},
        {"FL35", 0.0f, nullptr, "flight level of two digits"},
        {"5", 0.0f, nullptr, "one digit"},
        {"35000", 0.0f, nullptr, "feet are not an entry"},
        {"FL35A", 0.0f, nullptr, "letter"},
    };
    for (const AltitudeCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh core and unit for each case, so one case's stored value or message cannot reach
        // the next.
        FlightPagesCore caseCore;
        PEXUnit caseUnit(0, &caseCore);
        caseUnit.Step();
        // The status starts at 1, so an accepted entry can be seen to clear it and a refused one
        // to leave it.
        caseCore.flightManagement.perfModified.status = 1;
        Type(caseUnit, {"VNAV", c.entry, "1L"});
        DataPEX screen;
        caseUnit.CopyScreen(&screen);
        const PerfInitRecord& record = caseCore.flightManagement.perfModified;
        if (c.shown) {
            EXPECT_EQ(screen.lines[0].text, c.shown);
            EXPECT_EQ(record.cruiseAltitude.value, c.storedFt);
            EXPECT_EQ(screen.scratchpad, "");
            EXPECT_EQ(record.status, 0) << "a changed record waits for EXEC on PERF INIT";
        } else {
            EXPECT_EQ(screen.scratchpad, "INVALID ENTRY");
            // After a refusal the scratchpad holds the message in place of the typed text, and the
            // record stays unset.
            EXPECT_EQ(record.cruiseAltitude.source, kPerfNotSet);
            EXPECT_EQ(screen.lines[0].text, "");
            EXPECT_EQ(record.status, 1);
        }
    }
}

// Only the climb page takes the entry; an empty scratchpad does nothing, not even a message.
TEST_F(VnavPageTest, OtherKeysAndPagesLeaveTheCruiseAltitude) {
    // 1L with nothing typed.
    Type(unit, {"VNAV", "1L"});
    EXPECT_EQ(Scratchpad(), "");
    EXPECT_EQ(Copy().messageLight, 0);
    // NEXT PAGE moves to the cruise page before FL310 is typed, so 1L, 2L, 5R and 6R all land
    // there. None of them takes the text.
    Type(unit, {"NEXT PAGE", "FL310", "1L", "2L", "5R", "6R"});
    EXPECT_EQ(Scratchpad(), "FL310");
    EXPECT_EQ(Record().cruiseAltitude.source, kPerfNotSet);
    // The title shows that none of those keys changed the page.
    EXPECT_EQ(Copy().titleLine.text, "ECON CRZ");
}

TEST_F(VnavPageTest, CruiseAndDescentPages) {
    // The destination names the fuel line: FUEL AT KEWR.
    Airport kewr;
    kewr.ident = "KEWR";
    Route modified;
    Route active;
    modified.SetDestination(&kewr);
    core.modifiedRoute = &modified;
    core.activeRoute = &active;
    Record().cruiseWindDirection = {270.0f, kPerfEntered};
    Record().cruiseWindSpeed = {45.0f, kPerfEntered};
    Record().cruiseAltitude = {37000.0f, kPerfComputed};
    Type(unit, {"VNAV", "NEXT PAGE"});
    const Lines cruise = {
        "        ECON CRZ",
        " CRZ ALT            STEP",
        "FL370              -----",
        " TGT SPD          TO T/D",
        "",
        " TURB N1     ACTUAL WIND",
        "87.3/87.3       270\xB0/ 45",
        " FUEL AT KEWR",
        "",
        "------------------------",
        "<LRC            ENG OUT>",
        "",
        "                    RTA>",
        "",
    };
    EXPECT_EQ(Screen(), cruise);
    EXPECT_NE(Copy().lines[0].smallFont[0], 0) << "a value the pilot did not enter is small";

    Type(unit, {"NEXT PAGE"});
    const Lines descent = {
        "        ECON DES",
        " E/D ALT          TO T/D",
        "",
        " TGT SPD         WPT ALT",
        "             -----/-----",
        " SPD REST   FPA V/B  V/S",
        "",
        "",
        "",
        "------------------------",
        "<ECON",
        "",
        "<FORECAST       DES NOW>",
        "",
    };
    EXPECT_EQ(Screen(), descent);
    Type(unit, {"NEXT PAGE"});
    // This is the fourth page key: NEXT PAGE on the last page stays on page 3 and does not wrap to
    // page 1.
    EXPECT_EQ(Copy().pageNumber, 3) << "three pages";

    // Without a destination the fuel line has no label.
    modified.SetDestination(nullptr);
    Type(unit, {"PREV PAGE"});
    // Row 7 is the fuel label row of the cruise page that PREV PAGE returns to.
    EXPECT_EQ(Screen()[7], "");
}

struct ModeCase {
    PEX::VnavState vnav;
    const char* title;
    const char* why;
};

// Builds a state with only the mode and its speeds. Fields a mode does not use stay at 0.
PEX::VnavState Mode(int32_t mode, float speed = 0.0f, float mach = 0.0f, float limit = 0.0f) {
    PEX::VnavState vnav;
    vnav.vnavMode = mode;
    vnav.vnavSpeed = speed;
    vnav.vnavMach = mach;
    vnav.vnavLimitSpeed = limit;
    return vnav;
}

TEST_F(VnavPageTest, ModeTextLeadsTheTitle) {
    // A selected speed is right-aligned in three places, so 95 becomes " 95KT". Mach 0.78 is
    // written in thousandths as M.780. Modes 7 and -1 leave only CLB.
    const ModeCase cases[] = {
        {Mode(PEX::kVnavEcon), "ECON CLB", "economy"},
        {Mode(PEX::kVnavMaxRate), "MAX RATE CLB", "maximum rate"},
        {Mode(PEX::kVnavMaxAngle), "MAX ANGLE CLB", "maximum angle"},
        {Mode(PEX::kVnavSelectedSpeed, 280.0f), "280KT CLB", "selected speed"},
        {Mode(PEX::kVnavSelectedSpeed, 95.0f), " 95KT CLB", "speed in three places"},
        {Mode(PEX::kVnavSelectedMach, 0.0f, 0.78f), "M.780 CLB", "selected Mach in thousandths"},
        {Mode(PEX::kVnavLimitSpeed, 0.0f, 0.0f, 250.0f), "250 LIMCLB", "limit speed"},
        {Mode(PEX::kVnavEngineOut), "ENG OUT CLB", "engine out"},
        {Mode(7), "CLB", "unknown mode: no text"},
        {Mode(-1), "CLB", "negative mode: no text"},
    };
    // The page is opened once. Each case then replaces the state and a Step redraws the page with
    // no key pressed.
    Type(unit, {"VNAV"});
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The whole state is replaced, so no field from the previous case survives.
        core.vnav = c.vnav;
        unit.Step();
        EXPECT_EQ(Copy().titleLine.text, c.title);
    }
}

TEST_F(VnavPageTest, TargetSpeedAndRestrictionNeedBothValues) {
    // Each pair is shown only when both of its values are nonzero. The speed is right-aligned in
    // three places, the Mach has three decimals and the restriction altitude five places, so 8000
    // becomes " 8000".
    struct {
        float speed, mach, restrictionKt, restrictionFt;
        const char* target;
        const char* restriction;
    } cases[] = {
        {290.0f, 0.785f, 250.0f, 10000.0f, "290/.785", "250/10000"},
        {290.0f, 0.0f, 250.0f, 0.0f, "", ""},
        {0.0f, 0.78f, 0.0f, 10000.0f, "", ""},
        {90.0f, 0.5f, 200.0f, 8000.0f, " 90/.500", "200/ 8000"},
    };
    Type(unit, {"VNAV"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        core.vnav.targetSpeed = c.speed;
        core.vnav.targetMach = c.mach;
        core.vnav.speedRestrictionSpeed = c.restrictionKt;
        core.vnav.speedRestrictionAltitude = c.restrictionFt;
        unit.Step();
        EXPECT_EQ(Copy().lines[1].text, c.target);
        EXPECT_EQ(Copy().lines[2].text, c.restriction);
    }
}

}  // namespace
}  // namespace pex_test
