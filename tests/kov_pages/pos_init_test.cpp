// POS INIT on a fake core with its own position blocks: the inertial position entry with its
// ranges (nothing out of range reaches block 58), the reference airport, the UTC time line, the
// sensor positions of POS REF and the prompts that open POS INIT and MENU.
#include <string>
#include <vector>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/kov_pages/pex_fixture.h"
#include "varnel/airport.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_irs_position.h"

namespace pex_test {
namespace {

// Adds the position blocks POS INIT and POS REF read. IrsPosition returns null when hasIrs is
// false, and IrsPositionsSet is true only when both the left and right sides are set.
class PositionCore : public FakeCore {
public:
    DataGpsPosition gps;
    DataIrsPosition irs;
    DataAirspeed airspeed;
    Airport* referenceAirport = nullptr;
    bool hasIrs = true;

    const DataGpsPosition* GpsPosition() override { return &gps; }
    DataIrsPosition* IrsPosition() override { return hasIrs ? &irs : nullptr; }
    const DataAirspeed* Airspeed() override { return &airspeed; }
    Airport** ReferenceAirport() override { return &referenceAirport; }
    bool IrsPositionsSet() override { return irs.left.positionSet && irs.right.positionSet; }
};

class PosInitTest : public ::testing::Test {
protected:
    PosInitTest() {
        // The reference airport is the only object in the database, so any other airport ident is
        // NOT IN DATA BASE. At 40.64 and -73.78 it is shown as 38.4 and 46.8 minutes, because 0.64
        // times 60 is 38.4 and 0.78 times 60 is 46.8.
        auto* airport = new Airport();
        airport->ident = "KJFK";
        airport->latitude = 40.64;
        airport->longitude = -73.78;
        db.AddObject(airport);
        core.database = &db;
        // LAST POS comes from this position: 0.6398 times 60 is 38.388, shown as 38.4; 0.7789
        // times 60 is 46.734, shown as 46.7.
        core.flightManagement.latitude = 40.6398;
        core.flightManagement.longitude = -73.7789;
        unit.Step();  // IDENT
    }
    ~PosInitTest() override { db.Unload(); }

    std::vector<std::string> Screen() { return ScreenOf(unit); }

    // Declared before core and unit, so members are destroyed in the order unit, core, db, and the
    // unit never outlives the database it reads.
    NavigationDatabaseImpl db{"", "", nullptr};
    PositionCore core;
    PEXUnit unit{0, &core};
};

// POS INIT before any entry: LAST POS is filled, REF AIRPORT and GATE show dashes, and the IRS
// position and heading lines hold their unset prompts.
const std::vector<std::string> kPosInitEmpty = {
    "        POS INIT",
    "                LAST POS",
    "      N40\xB0" "38.4 W073\xB0" "46.7",
    " REF AIRPORT",
    "----",
    " GATE",
    "-----",
    "             SET IRS POS",
    "      @@@\xB0" "@@.@ @@@@\xB0" "@@.@",
    "GMT-MON/DY   SET IRS HDG",
    "                    ---\xB0",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

TEST_F(PosInitTest, IdentOpensPosInitAndItsLinesFill) {
    Press(unit, {"6R"});
    unit.Step();
    EXPECT_EQ(Screen(), kPosInitEmpty);

    core.gps.valid = 1;
    core.gps.left.utcHour = 14;
    core.gps.left.utcMinute = 7;
    core.gps.left.utcSecond = 59;  // 9.8 tenths of the minute, shown truncated
    core.gps.left.utcMonth = 2;
    core.gps.left.utcDay = 9;
    // KJF is refused for its length before any look-up; KLGA has the right form but is not in this
    // database.
    Press(unit, {"KJF", "2L"});
    EXPECT_EQ(Screen().back(), "INVALID ENTRY") << "three letters";
    Press(unit, {"KLGA", "2L"});
    EXPECT_EQ(Screen().back(), "NOT IN DATA BASE");
    // One Press enters the airport at 2L, then types the position and enters it at 4R to set the
    // inertial position.
    Press(unit, {"KJFK", "2L", "N4038.4W07346.7", "4R"});
    unit.Step();
    const std::vector<std::string> screen = Screen();
    EXPECT_EQ(screen[3], " REF AIRPORT");
    EXPECT_EQ(screen[4], "KJFK  N40\xB0" "38.4 W073\xB0" "46.8");
    EXPECT_EQ(screen[8], "      N40\xB0" "38.4 W073\xB0" "46.7");
    // The GPS time 14:07:59 appears as 1407.9, with month 2 and day 9 as 02/09.
    EXPECT_EQ(screen[10], "1407.9 02/09        ---\xB0");
    EXPECT_EQ(screen.back(), "");
    // The single 4R entry writes the right IRS side as well as the left.
    EXPECT_NEAR(core.irs.right.latitude, 40.64, 1e-9);
    EXPECT_NEAR(core.irs.right.longitude, -(73 + 46.7 / 60), 1e-9);
    EXPECT_EQ(core.irs.left.positionSet + core.irs.right.positionSet, 2);

    // With the scratchpad empty after the accepted entry, 3L on the GATE line reports NOT IN DATA
    // BASE.
    Press(unit, {"3L"});
    EXPECT_EQ(Screen().back(), "NOT IN DATA BASE");
    // CLR removes the message, then 1R copies LAST POS in the page's own format, which
    // IrsPositionEntries shows 4R accepts.
    Press(unit, {"CLR", "1R"});
    EXPECT_EQ(Screen().back(), "N40\xB0" "38.4 W073\xB0" "46.7") << "LAST POS copied";
}

struct PositionEntry {
    const char* entry;
    bool accepted;
    double latitudeDeg;
    double longitudeDeg;
    const char* why;
};

TEST_F(PosInitTest, IrsPositionEntries) {
    // Entries take the form hemisphere, degrees and minutes to tenths: N4038.4 is 40 plus 38.4
    // divided by 60, which is 40.64. 90 and 180 degrees are accepted exactly, a tenth of a minute
    // beyond them is refused, and 60 minutes is refused.
    const PositionEntry cases[] = {
        {"N4038.4W07346.7", true, 40.64, -(73 + 46.7 / 60), "the airport's ramp"},
        {"S3356.8E15110.6", true, -(33 + 56.8 / 60), 151 + 10.6 / 60, "southern and eastern"},
        {"N9000.0W18000.0", true, 90.0, -180.0, "the pole on the date line"},
        {"N40\xB0" "38.4 W073\xB0" "46.7", true, 40.64, -(73 + 46.7 / 60), "the page's own text, as 1R copies it"},
        {"N9999.9W07346.7", false, 0, 0, "latitude and minutes far out of range"},
        {"N9000.1E00000.0", false, 0, 0, "just beyond the pole"},
        {"N4060.0W07346.7", false, 0, 0, "sixty minutes"},
        {"N4038.4W18000.1", false, 0, 0, "beyond 180 degrees"},
        {"N4038.4W07399.0", false, 0, 0, "longitude minutes out of range"},
        {"N4038.4W0734.7", false, 0, 0, "14 characters"},
        {"N4038.4N07346.7", false, 0, 0, "two latitudes"},
        {"N4038W07346", false, 0, 0, "no tenths"},
        {"KJFK", false, 0, 0, "not a position"},
    };
    Press(unit, {"6R"});
    for (const PositionEntry& c : cases) {
        SCOPED_TRACE(c.why);
        // Resetting the block keeps an accepted case's positionSet from showing through in the
        // next case.
        core.irs = DataIrsPosition();
        // The entry is written straight into the scratchpad instead of being typed.
        unit.scratchpadText = c.entry;
        Press(unit, {"4R"});
        if (c.accepted) {
            EXPECT_EQ(Screen().back(), "");
            EXPECT_NEAR(core.irs.left.latitude, c.latitudeDeg, 1e-9);
            EXPECT_NEAR(core.irs.left.longitude, c.longitudeDeg, 1e-9);
            EXPECT_EQ(core.irs.left.positionSet + core.irs.right.positionSet, 2);
        } else {
            EXPECT_EQ(Screen().back(), "INVALID ENTRY");
            // A refused entry writes neither side, so the left latitude keeps the reset value 0.
            EXPECT_EQ(core.irs.left.positionSet + core.irs.right.positionSet, 0);
            EXPECT_EQ(core.irs.left.latitude, 0.0);
            Press(unit, {"CLR"});
            EXPECT_EQ(Screen().back(), c.entry) << "the entry comes back for correction";
        }
    }
    // Without the inertial block IrsPosition returns null, and 4R answers KEY/FUNCTION INOP
    // instead of INVALID ENTRY.
    core.hasIrs = false;
    unit.scratchpadText = "N4038.4W07346.7";
    Press(unit, {"4R"});
    EXPECT_EQ(Screen().back(), "KEY/FUNCTION INOP") << "no inertial reference block";
}

TEST_F(PosInitTest, PosRefShowsEachSensorThatHasAPosition) {
    core.gps.valid = 1;
    core.gps.left.latitude = core.gps.right.latitude = 40.5;
    core.gps.left.longitude = core.gps.right.longitude = -73.5;
    // Only the right IRS side has a position, so the IRS L data row stays blank. The right side at
    // -1 and 2 degrees is shown as S01 00.0 and E002 00.0.
    core.irs.right.positionSet = 1;
    core.irs.right.latitude = -1.0;
    core.irs.right.longitude = 2.0;
    core.airspeed.valid = 1;
    // A ground speed of 143.7 is shown as 143KT on each row that has a position.
    core.airspeed.groundSpeed = 143.7f;
    Press(unit, {"INIT REF", "2L", "NEXT PAGE"});
    const std::vector<std::string> posRef = {
        "        POS REF",
        " KOV POS              GS",
        "                   143KT",
        " IRS L",
        "",
        " IRS R",
        "S01\xB0" "00.0 E002\xB0" "00.0 143KT",
        " GPS L",
        "N40\xB0" "30.0 W073\xB0" "30.0 143KT",
        " GPS R",
        "N40\xB0" "30.0 W073\xB0" "30.0 143KT",
        " RADIO",
        "",
        "",
    };
    EXPECT_EQ(Screen(), posRef);
    // 4L copies the GPS L position into the scratchpad. That text is still there as the last row
    // of POS SHIFT after NEXT PAGE.
    Press(unit, {"4L"});
    EXPECT_EQ(Screen().back(), "N40\xB0" "30.0 W073\xB0" "30.0");
    Press(unit, {"NEXT PAGE"});
    const std::vector<std::string> shift = {
        "       POS SHIFT",
        "KOV-L              KOV-R",
        "",
        "GPS-L   GPS-(L)    GPS-R",
        "",
        "IRS-L   IRS-(L)    IRS-R",
        "",
        "RNP/ACTUAL         RADIO",
        "", "", "",
        "------------------------",
        "<INDEX       NAV STATUS>",
        "N40\xB0" "30.0 W073\xB0" "30.0",
    };
    EXPECT_EQ(Screen(), shift);
    Press(unit, {"6L"});
    unit.Step();
    EXPECT_EQ(Screen()[0], "     INIT/REF INDEX");
}

TEST_F(PosInitTest, MenuKeyOpensMenu) {
    Press(unit, {"MENU"});
    unit.Step();
    const std::vector<std::string> menu = {
        "          MENU", "", "<KOV", "", "<ACARS", "", "<DFDAU", "", "", "", "", "", "", "",
    };
    EXPECT_EQ(Screen(), menu);
    // 1L for KOV leaves MENU exactly as it was.
    Press(unit, {"1L"});
    unit.Step();
    EXPECT_EQ(Screen(), menu);
}

}  // namespace
}  // namespace pex_test
