// The procedure loader: both document shapes, name and runway decoding, runway matching,
// fix resolution against the database, field values and their errors, missing files.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/navdata/log_has.h"
#include "tests/support/temp_folder.h"
#include "varnel/additional_point.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;

// Each fixture has its own temporary folder, used as the database's text path, plus a loader and a
// test airport KTST; the airport joins the database but its runways do not, and tests address
// runways by their position in the list (runways[2] is "25L").
struct ProcedureFixture {
    TempFolder folder;
    std::shared_ptr<NDLoaderVasKOV> loader = std::make_shared<NDLoaderVasKOV>();
    NavigationDatabaseImpl db{"", folder.Path() + "/", loader};
    Airport* airport = nullptr;

    // The default runway list has "01", "34" and "13" so that the matching test can check
    // wrap-around past 36 and a difference of one.
    ProcedureFixture(std::initializer_list<const char*> runways = {"04L", "22R", "25L", "25R", "01", "34", "13"}) {
        airport = new Airport();
        airport->ident = "KTST";
        for (const char* ident : runways) {
            Runway* runway = new Runway();
            runway->ident = ident;
            airport->runways.push_back(runway);
        }
        db.AddObject(airport);
    }
    // Works like Add in the database test: the index is the object count before AddObject.
    Waypoint* AddWaypoint(const char* ident, double lat, double lon) {
        Waypoint* waypoint = new Waypoint();
        waypoint->ident = ident;
        waypoint->latitude = lat;
        waypoint->longitude = lon;
        waypoint->index = static_cast<uint32_t>(db.GetObjects().size());
        db.AddObject(waypoint);
        return waypoint;
    }
    // Procedures are read from LEVELD_PROC/<airport ident>.xml under the folder; the folder is
    // made on every call, so the file can be rewritten between loads.
    void WriteFile(const std::string& xml) {
        TestSupport::MakeFolders(folder / "LEVELD_PROC");
        TestSupport::WriteTextFile(folder / "LEVELD_PROC/KTST.xml", xml);
    }
    // The load is synchronous; the result is read from the airport's atomic procedures pointer,
    // which stays null when loading failed.
    Procedures* Load() {
        db.LoadProcedures(airport);
        return airport->procedures.load();
    }
};

// Leg builds one procedure leg element with Name, Type, Latitude and Longitude children and any
// extra children after them; the default "0" coordinates make a leg without a position.
std::string Leg(const char* element, const char* name, const char* type, const char* lat = "0",
                const char* lon = "0", const std::string& extra = "") {
    return std::string("<") + element + "><Name>" + name + "</Name><Type>" + type + "</Type><Latitude>" + lat +
           "</Latitude><Longitude>" + lon + "</Longitude>" + extra + "</" + element + ">";
}

// The SID name "ABC1A.RW25" loses its ".RW25" part while its runway comes from the Runways
// attribute; the approach name "ILS25R" yields the runway 25R and the display name "ILS 25R";
// "RNAV" holds no runway and is dropped with an error, and the unknown element Departure is only
// logged.
TEST(ProcedureLoader, SpecShapeWithNamesRunwaysAndTransitions) {
    ProcedureFixture f;
    f.WriteFile("<?xml version=\"1.0\"?><ProceduresDB>"
                "<Sid Name=\"ABC1A.RW25\" Runways=\"25L\">" + Leg("Sid_Waypoint", "RW25L", "Runway") +
                "<Sid_Transition Name=\"XYZ\">" + Leg("SidTr_Waypoint", "XYZ", "Normal", "1.5", "2.5") +
                "</Sid_Transition></Sid>"
                "<Star Name=\"LOOP2\" A=\"1\" B=\"2\"></Star>"
                "<Approach Name=\"ILS25R\">" + Leg("App_Waypoint", "RW25R", "Runway") + "</Approach>"
                "<Approach Name=\"RNAV\"></Approach>"
                "<Departure Name=\"D\"/>"
                "</ProceduresDB>");
    // The capture starts before Load so it sees the loader's messages, including the info line
    // naming the full path.
    LogCapture log;
    Procedures* p = f.Load();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->sids.size(), 1u);
    EXPECT_EQ(p->sids[0].name, "ABC1A");
    EXPECT_EQ(p->sids[0].runway, "25L");
    ASSERT_EQ(p->sids[0].legs.size(), 1u);
    EXPECT_EQ(p->sids[0].legs[0].point, f.airport->runways[2]);
    EXPECT_EQ(p->sids[0].legs[0].legType, kLegRunway);
    ASSERT_EQ(p->sids[0].transitions.size(), 1u);
    EXPECT_EQ(p->sids[0].transitions[0].name, "XYZ");
    ASSERT_EQ(p->stars.size(), 1u);
    EXPECT_EQ(p->stars[0].runway, "");  // three attributes: no runway
    ASSERT_EQ(p->approaches.size(), 1u);
    EXPECT_EQ(p->approaches[0].name, "ILS 25R");
    EXPECT_EQ(p->approaches[0].runway, "25R");
    EXPECT_TRUE(Has(log, "error: Failed to decode runway for Approach 'RNAV'"));
    EXPECT_TRUE(Has(log, "error: Unknown procedure type 'Departure'"));
    EXPECT_TRUE(Has(log, "info: Loading procedures from '" + f.db.textPath + "LEVELD_PROC/KTST.xml'"));
}

// A runway point matches a runway with the same side letter whose number differs by at most one,
// counting 36 next to 01; a point that matches none, or has no number, fails the whole SID.
TEST(ProcedureLoader, RunwayMatchingUsesSideAndWrapAround) {
    struct Case {
        const char* point;
        const char* expected;  // null: the procedure fails
    } cases[] = {
        {"RW26L", "25L"},  // same side, difference 1
        {"RW25R", "25R"},
        {"RW36", "01"},    // 36 to 01 is 1 after wrap, to 34 is 2
        {"RW12", "13"},
        {"RW04C", nullptr},
        {"RWXX", nullptr},
        {"RW", nullptr},
    };
    // A fresh fixture per case keeps each case's file, database and log apart.
    for (const Case& c : cases) {
        ProcedureFixture f;
        f.WriteFile("<Root><Sid Name=\"S\">" + Leg("W", c.point, "Runway") + "</Sid></Root>");
        LogCapture log;
        Procedures* p = f.Load();
        ASSERT_NE(p, nullptr) << c.point;
        if (!c.expected) {
            EXPECT_TRUE(p->sids.empty()) << c.point;
            EXPECT_TRUE(Has(log, std::string("warning: Runway ") + c.point + " not found in database.")) << c.point;
            EXPECT_TRUE(Has(log, "error: Failed to load SID 'S'")) << c.point;
            continue;
        }
        ASSERT_EQ(p->sids.size(), 1u) << c.point;
        EXPECT_EQ(p->sids[0].legs[0].point, f.db.FindRunway(f.airport, c.expected)) << c.point;
    }
}

// A runway that fails inside a transition drops only that transition; the STAR and its own legs
// stay, and the error names the STAR.
TEST(ProcedureLoader, FailedRunwayDropsOnlyTheTransition) {
    ProcedureFixture f;
    f.WriteFile("<Root><Star Name=\"S1\">" + Leg("W", "AAA", "Normal", "1", "1") +
                "<Star_Transition Name=\"T\">" + Leg("W", "RW09C", "Runway") + "</Star_Transition></Star></Root>");
    LogCapture log;
    Procedures* p = f.Load();
    ASSERT_EQ(p->stars.size(), 1u);
    EXPECT_TRUE(p->stars[0].transitions.empty());
    EXPECT_TRUE(Has(log, "error: Failed to load transition 'S1'"));
}

// Worked numbers for the cases below: 41.3825 lies about 0.033 NM from MERIT and is matched,
// 41.3831 about 0.069 NM away is not, so the limit lies between; 41.38311 is about 0.0006 NM from
// the point added for 41.3831 and reuses it.
TEST(ProcedureLoader, FixesMatchByIdentWithinAFewHundredthsOfAMile) {
    ProcedureFixture f;
    Waypoint* merit = f.AddWaypoint("MERIT", 41.381944, -73.137222);
    Waypoint* meritFar = f.AddWaypoint("MERIT", 41.4, -73.137222);  // the same ident 1.1 NM away
    Waypoint* other = f.AddWaypoint("OTHER", 41.3820, -73.137222);
    // The count before loading is the index the first added point must get.
    size_t before = f.db.GetObjects().size();
    struct Case {
        const char* why;
        const char* name;
        const char* lat;
        NavObject* expected;  // null: a new point, the same one for each of these
    } cases[] = {
        {"bit-identical position", "MERIT", "41.381944", merit},
        {"differs in the sixth decimal", "MERIT", "41.381945", merit},
        {"0.03 NM off (rounded to 3 decimals)", "MERIT", "41.3825", merit},
        {"nearer the other of two with the ident", "MERIT", "41.3995", meritFar},
        {"0.07 NM off: another fix", "MERIT", "41.3831", nullptr},
        {"the point added before is found again", "MERIT", "41.38311", nullptr},
        {"close to a fix of another ident", "NEWFX", "41.3820", nullptr},
    };
    std::string legs;
    for (const Case& c : cases) legs += Leg("W", c.name, "Normal", c.lat, "-73.137222");
    f.WriteFile("<Root><Star Name=\"S\">" + legs + "</Star></Root>");
    Procedures* p = f.Load();
    ASSERT_EQ(p->stars.size(), 1u);
    ASSERT_EQ(p->stars[0].legs.size(), std::size(cases));
    // Case 4 is the first leg that matches no existing fix, so its point is the one added to the
    // database.
    NavObject* added = p->stars[0].legs[4].point;
    ASSERT_NE(AsAdditionalPoint(added), nullptr);
    EXPECT_EQ(added->ident, "MERIT");
    EXPECT_EQ(added->type, static_cast<uint32_t>(kNavWaypoint));
    EXPECT_EQ(added->index, before);
    for (size_t i = 0; i < std::size(cases); ++i) {
        NavObject* point = p->stars[0].legs[i].point;
        if (cases[i].expected) {
            EXPECT_EQ(point, cases[i].expected) << cases[i].why;
        } else if (i <= 5) {
            EXPECT_EQ(point, added) << cases[i].why;
        } else {
            EXPECT_NE(point, other) << cases[i].why;
            EXPECT_NE(AsAdditionalPoint(point), nullptr) << cases[i].why;
        }
    }
    // Exactly two points are added, one per new fix; the case reusing the added MERIT adds
    // nothing.
    EXPECT_EQ(f.db.GetObjects().size(), before + 2);  // MERIT 0.07 NM off and NEWFX
}

// Legs at 0,0, spelled "0", "0.000" or "-0", get a point made for that leg alone, kept in the
// procedures' legPoints and never added to the database, so FindFixes cannot find it.
TEST(ProcedureLoader, LegsWithoutPositionStayLegs) {
    ProcedureFixture f;
    size_t before = f.db.GetObjects().size();
    // "00520" has leading zeros and must still read as 520 feet.
    std::string climb = "<Altitude>00520</Altitude><AltitudeRestriction>above</AltitudeRestriction>";
    f.WriteFile("<Root><Sid Name=\"S\">" + Leg("W", "(00520)", "ConstHdgtoAlt", "0", "0", climb) +
                Leg("W", "(VECTORS)", "Vectors", "0.000", "-0") + "</Sid><Sid Name=\"T\">" +
                Leg("W", "(00520)", "ConstHdgtoAlt", "0", "0", climb) + "</Sid></Root>");
    Procedures* p = f.Load();
    ASSERT_EQ(p->sids.size(), 2u);
    ASSERT_EQ(p->sids[0].legs.size(), 2u);
    const ProcedureLeg& heading = p->sids[0].legs[0];
    ASSERT_NE(heading.point, nullptr);
    EXPECT_EQ(heading.point->ident, "(00520)");
    EXPECT_EQ(heading.legType, kLegConstHdgtoAlt);
    EXPECT_FLOAT_EQ(heading.altitude, 520.0f);
    EXPECT_EQ(p->sids[0].legs[1].point->ident, "(VECTORS)");
    EXPECT_NE(p->sids[1].legs[0].point, heading.point);  // each leg its own, owned by the procedures
    // Three legs without position in total, across both SIDs, give three leg points.
    EXPECT_EQ(p->legPoints.size(), 3u);
    EXPECT_EQ(f.db.GetObjects().size(), before);  // never database objects
    EXPECT_TRUE(f.db.FindFixes("(00520)").empty());
}

// For "between", the lower and upper bounds are the smaller and larger of Altitude and
// AltitudeCons whatever their order, so 08000/06000 gives 6000 to 8000; equal values give a
// zero-width window, and for "above" both bounds are the Altitude, with AltitudeCons ignored.
TEST(ProcedureLoader, BetweenIsAnAltitudeWindow) {
    ProcedureFixture f;
    auto window = [](const char* altitude, const char* constraint) {
        return std::string("<Altitude>") + altitude + "</Altitude><AltitudeCons>" + constraint +
               "</AltitudeCons><AltitudeRestriction>between</AltitudeRestriction>";
    };
    f.WriteFile("<Root><Star Name=\"S\">" + Leg("W", "A", "Normal", "1", "1", window("08000", "06000")) +
                Leg("W", "B", "Normal", "2", "2", window("05000", "07000")) +
                Leg("W", "C", "Normal", "3", "3", window("01500", "01500")) +
                Leg("W", "D", "Normal", "4", "4", "<Altitude>3000</Altitude><AltitudeCons>9000</AltitudeCons>"
                                                  "<AltitudeRestriction>above</AltitudeRestriction>") +
                "</Star></Root>");
    LogCapture log;
    Procedures* p = f.Load();
    ASSERT_EQ(p->stars.size(), 1u);
    const auto& legs = p->stars[0].legs;
    ASSERT_EQ(legs.size(), 4u);
    struct Expected {
        int32_t restriction;
        float lower, upper;
    } expected[] = {{kRestrictionBetween, 6000, 8000}, {kRestrictionBetween, 5000, 7000},
                    {kRestrictionBetween, 1500, 1500}, {kRestrictionAbove, 3000, 3000}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(legs[i].altitudeRestriction, expected[i].restriction) << i;
        EXPECT_FLOAT_EQ(LowerAltitudeFt(legs[i]), expected[i].lower) << i;
        EXPECT_FLOAT_EQ(UpperAltitudeFt(legs[i]), expected[i].upper) << i;
    }
    EXPECT_TRUE(log.Messages().size() == 2u) << "only the loading lines";
}

TEST(ProcedureLoader, MalformedFileNamesLineAndReason) {
    ProcedureFixture f;
    f.WriteFile("<Root>\n<Sid Name=\"S\">\n<W><Name>A</Name></X>\n</Sid>\n</Root>\n");
    LogCapture log;
    EXPECT_EQ(f.Load(), nullptr);
    std::string prefix = "error: Error reading XML file '" + f.folder.Path() + "/LEVELD_PROC/KTST.xml' on line 3: ";
    bool found = false;
    for (const std::string& message : log.Messages()) {
        if (message.compare(0, prefix.size(), prefix) != 0) continue;
        found = true;
        EXPECT_NE(message.find("mismatch"), std::string::npos) << message;  // libxml2's own words
    }
    EXPECT_TRUE(found);
}

// The full leg checks the numeric codes the loader stores; "-1500.9" becomes -1500, 43.8 becomes
// 43 and "4.5nm" reads as 4.5 with its trailing text ignored.
TEST(ProcedureLoader, LegFieldsDefaultsAndBadValues) {
    ProcedureFixture f;
    std::string full =
        "<Speed>250</Speed><Altitude>00520</Altitude><AltitudeCons>-1500.9</AltitudeCons>"
        "<AltitudeRestriction>below</AltitudeRestriction><Flytype>Fly-over</Flytype><BankLimit>25</BankLimit>"
        "<Sp_Turn>Right</Sp_Turn><Hdg_Crs>1</Hdg_Crs><Hdg_Crs_value>43.8</Hdg_Crs_value>"
        "<Hld_Rad_or_Inbd>Inbd</Hld_Rad_or_Inbd><Hld_Rad_value>270</Hld_Rad_value><Hld_Turn>Left</Hld_Turn>"
        "<Hld_Time_or_Dist>Dist</Hld_Time_or_Dist><Hld_td_value>4.5nm</Hld_td_value>"
        "<RadialtoIntercept>90</RadialtoIntercept><DMEtoIntercept>12</DMEtoIntercept>";
    // Every value here is unknown or out of range, so each field keeps its default and the loader
    // logs an error naming it; the XML comment between elements must be skipped silently.
    std::string bad =
        "<!-- a comment between values --><Flytype>flyover</Flytype><AltitudeRestriction>AT</AltitudeRestriction>"
        "<Sp_Turn>left</Sp_Turn><Hld_Rad_or_Inbd>x</Hld_Rad_or_Inbd><Hld_Turn>y</Hld_Turn>"
        "<Hld_Time_or_Dist>z</Hld_Time_or_Dist><Colour>red</Colour><Speed>1e999</Speed><AltitudeCons>9e20</AltitudeCons>";
    // Leg C has a name and nothing else, so it shows the defaults of every field, its point
    // included.
    f.WriteFile("<Root><Star Name=\"S\">" + Leg("W", "A", "Hold", "1", "1", full) + Leg("W", "B", "Teleport", "2", "2", bad) +
                "<W><Name>C</Name></W></Star></Root>");
    LogCapture log;
    Procedures* p = f.Load();
    ASSERT_EQ(p->stars.size(), 1u);
    auto& legs = p->stars[0].legs;
    ASSERT_EQ(legs.size(), 3u);
    const ProcedureLeg& a = legs[0];
    EXPECT_EQ(a.legType, kLegHold);
    EXPECT_FLOAT_EQ(a.speed, 250.0f);
    EXPECT_FLOAT_EQ(a.altitude, 520.0f);
    EXPECT_EQ(a.altitudeConstraint, -1500);
    EXPECT_EQ(a.altitudeRestriction, 2);
    EXPECT_EQ(a.flyType, 1);
    EXPECT_EQ(a.bankLimit, 25);
    EXPECT_EQ(a.turnDirection, 2);
    EXPECT_EQ(a.isCourse, 1);
    EXPECT_EQ(a.headingCourse, 43);
    EXPECT_EQ(a.holdReference, 1);
    EXPECT_EQ(a.holdRadial, 270);
    EXPECT_EQ(a.holdTurn, 0);
    EXPECT_EQ(a.holdLengthKind, 1);
    EXPECT_FLOAT_EQ(a.holdLength, 4.5f);
    EXPECT_EQ(a.radialToIntercept, 90);
    EXPECT_EQ(a.dmeToIntercept, 12);

    const ProcedureLeg& b = legs[1];
    EXPECT_EQ(b.legType, kLegUnknown);
    // An unknown Type still keeps the leg and its position, giving it a waypoint point.
    EXPECT_EQ(b.point->type, static_cast<uint32_t>(kNavWaypoint));
    EXPECT_EQ(b.flyType, 2);
    EXPECT_EQ(b.altitudeRestriction, 3);
    EXPECT_EQ(b.turnDirection, 3);
    EXPECT_EQ(b.holdReference, 2);
    EXPECT_EQ(b.holdTurn, 2);
    EXPECT_EQ(b.holdLengthKind, 2);
    EXPECT_FLOAT_EQ(b.speed, 0.0f);  // an overflowing number reads as 0, never as infinity
    // 9e20 does not fit an int32, so the constraint is clamped to INT32_MAX.
    EXPECT_EQ(b.altitudeConstraint, INT32_MAX);
    for (const char* message :
         {"error: Unknown type 'Teleport'", "error: Unknown fly type 'flyover'",
          "error: Unknown altitude restriction 'AT'", "error: Unknown SpTurn 'left'",
          "error: Unknown HldRadOrInbd 'x'", "error: Unknown HldTurn 'y'",
          "error: Unknown HldTimeOrDist 'z'", "error: Unknown value 'Colour'"}) {
        EXPECT_TRUE(Has(log, message)) << message;
    }

    const ProcedureLeg& c = legs[2];  // a leg that gives nothing but a name keeps every default
    ProcedureLeg defaults;
    EXPECT_EQ(c.legType, defaults.legType);
    EXPECT_EQ(c.altitudeRestriction, 3);
    EXPECT_EQ(c.flyType, 2);
    EXPECT_EQ(c.turnDirection, 3);
    // Leg C has no coordinates at all, so its point is a leg point of type kNavNone.
    EXPECT_EQ(c.point->type, static_cast<uint32_t>(kNavNone));
}

// A failed load stores nothing, so a later call reads the file again: missing, then truncated,
// then valid; once procedures exist, a rewritten file is no longer read and the same pointer comes
// back.
TEST(ProcedureLoader, MissingOrBrokenFileCanBeRetried) {
    ProcedureFixture f;
    LogCapture log;
    EXPECT_EQ(f.Load(), nullptr);
    EXPECT_TRUE(Has(log, "info: Procedures for 'KTST' not loaded."));
    f.WriteFile("<Root><Sid Name=\"S\">");  // truncated
    EXPECT_EQ(f.Load(), nullptr);
    f.WriteFile("<Root><Sid Name=\"S\"></Sid></Root>");
    Procedures* p = f.Load();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sids.size(), 1u);
    f.WriteFile("<Root></Root>");
    EXPECT_EQ(f.Load(), p);  // loaded once, never replaced
}

// The document declares an external entity pointing at a file in the folder; the test accepts
// either a failed load or SIDs whose names never hold that file's text.
TEST(ProcedureLoader, NoEntityOrDtdIsFollowed) {
    ProcedureFixture f;
    TestSupport::WriteTextFile(f.folder / "secret.txt", "SECRET");
    f.WriteFile("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + f.folder.Path() +
                "/secret.txt\">]><Root><Sid Name=\"&x;\"></Sid></Root>");
    Procedures* p = f.Load();
    if (p) {
        for (const Procedure& sid : p->sids) EXPECT_EQ(sid.name.find("SECRET"), std::string::npos);
    }
}

// LEVELD_PROC/../evil.xml would resolve to the valid evil.xml at the folder root; writing an empty
// KTST.xml only creates LEVELD_PROC so that path exists, and Load must still return null.
TEST(ProcedureLoader, IdentCanNotLeaveTheFolder) {
    ProcedureFixture f;
    TestSupport::WriteTextFile(f.folder / "evil.xml", "<Root><Sid Name=\"S\"></Sid></Root>");
    f.airport->ident = "../evil";
    f.WriteFile("");
    EXPECT_EQ(f.Load(), nullptr);
}

// Two asynchronous loads of one airport run while Unload frees it; Unload has to wait for both
// before the objects go away.
TEST(ProcedureLoader, AsyncLoadsAreWaitedForByUnload) {
    ProcedureFixture f;
    f.WriteFile("<Root><Sid Name=\"S\"></Sid></Root>");
    f.db.LoadProceduresAsync(f.airport);
    f.db.LoadProceduresAsync(f.airport);
    f.db.Unload();  // joins both threads before freeing the airport
    EXPECT_TRUE(f.db.GetObjects().empty());
}

// The navdata comes from the sample region folder, while KJFK is built by hand with eight runways;
// the counts below hold for that sample file only.
TEST(ProcedureLoader, SampleKjfkFileLoads) {
    std::string folder = std::string(VARNEL_SAMPLE_REGION_DIR) + "/";
    auto loader = std::make_shared<NDLoaderVasKOV>();
    NavigationDatabaseImpl db("", folder, loader);
    ASSERT_TRUE(loader->LoadDatabase((folder + "navdata/").c_str(), &db));
    Airport* kjfk = new Airport();
    kjfk->ident = "KJFK";
    for (const char* ident : {"04L", "22R", "04R", "22L", "13L", "31R", "13R", "31L"}) {
        Runway* runway = new Runway();
        runway->ident = ident;
        kjfk->runways.push_back(runway);
    }
    db.AddObject(kjfk);
    LogCapture log;
    db.LoadProcedures(kjfk);
    Procedures* p = kjfk->procedures.load();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sids.size(), 4u);
    EXPECT_EQ(p->stars.size(), 7u);
    EXPECT_EQ(p->approaches.size(), 24u);
    size_t transitions = 0;
    for (const Procedure& sid : p->sids) transitions += sid.transitions.size();
    EXPECT_EQ(transitions, 8u);
    EXPECT_EQ(p->sids[0].name, "DEEZZ6");
    EXPECT_EQ(p->sids[0].runway, "04L");
    // Runway legs land on the airport's runways; no leg is left without a point.
    size_t runwayLegs = 0;
    for (const Procedure& approach : p->approaches) {
        for (const ProcedureLeg& leg : approach.legs) {
            ASSERT_NE(leg.point, nullptr);
            if (leg.legType == kLegRunway) {
                ++runwayLegs;
                EXPECT_NE(AsRunway(leg.point), nullptr) << approach.name;
            }
        }
    }
    EXPECT_GT(runwayLegs, 0u);
    // Every value of the file is known, the restriction "between" included.
    for (const std::string& message : log.Messages()) {
        // Summary lines for repeated messages are skipped; only the messages themselves are
        // checked.
        if (message.find("<Last message was repeated") != std::string::npos) continue;
        EXPECT_EQ(message.find("Unknown"), std::string::npos) << message;
        EXPECT_EQ(message.find("Failed"), std::string::npos) << message;
        EXPECT_EQ(message.find("not found"), std::string::npos) << message;
    }
}

}  // namespace
