// simhost's world in-process: the variable table every client relies on, the events, units,
// the observation notation, the navigation-data readers, terrain, traffic and the aircraft's
// systems (failures, fuel, pause and rate).
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/zel/flight_variables.h"
#include "simhost/nav_data.h"
#include "shared/debug/debug.h"
#include "simhost/sim_variables.h"
#include "simhost/simulation.h"
#include "simhost/units.h"
#include "simhost/weather.h"

namespace {

using namespace SimHost;

// The aircraft state table the simulator link registers, with the units it passes: the link's
// own table, so simhost is held to exactly what the plug-in asks for.
using Zel::kFlightVariables;
using Row = Zel::FlightVariableRow;

// Runs a Simulation in-process and checks it against the plug-in's own variable table and a list
// of event names. SimHostWorld gives each test a fresh Simulation built with default options. Run
// advances it in fixed 1/60 s steps. Value looks a variable up by name and converts it from the
// variable's stored unit to the one asked for. Tests drive the world through PerformEvent and read
// back through Value, so each result depends on the order of events within that test. The
// remaining tests build NavData, Terrain and Traffic objects directly and call their parsers,
// lookups and Step.
class SimHostWorld : public ::testing::Test {
protected:
    SimHostWorld() : sim(SimulationOptions{}) {}
    void Run(double seconds) {
        // The step count is seconds x 60, truncated: Run(2.0) takes 120 steps of 1/60 s, while
        // Run(0.01) takes none.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) sim.Step(1.0 / 60.0);
    }
    double Value(const char* name, const char* unit) {
        const SimVariable* v = FindVariable(name);
        EXPECT_NE(v, nullptr) << name;
        // A missing variable fails the test and yields NaN, which also fails any range check made
        // on it.
        if (v == nullptr) return NAN;
        return ConvertUnits(v->unit, unit).Apply(v->get(sim));
    }
    Simulation sim;
};

TEST_F(SimHostWorld, EveryStateTableVariableAnswersInItsUnit) {
    Run(1.0);
    for (const Row& row : kFlightVariables) {
        const SimVariable* v = FindVariable(row.name);
        ASSERT_NE(v, nullptr) << row.name;
        EXPECT_EQ(v->text, row.text) << row.name;
        // Text variables are checked only for a length under 128; the unit checks below apply to
        // numeric rows.
        if (row.text) {
            EXPECT_LT(v->getText(sim).size(), 128u) << row.name;
            continue;
        }
        bool known = false;
        // known reports whether the row's unit was recognised. An unknown unit passes the value
        // through unchanged, as the units test shows, so only this flag catches it.
        double value = ConvertUnits(v->unit, row.unit, &known).Apply(v->get(sim));
        EXPECT_TRUE(known) << row.name << " in " << row.unit;
        EXPECT_TRUE(std::isfinite(value)) << row.name;
    }
}

TEST_F(SimHostWorld, ParkedOnTheRunwayValuesArePlausible) {
    // Two seconds in, on the start runway with the engines idling. The bounds are inclusive, so
    // equal low and high demand an exact value.
    Run(2.0);
    struct Expect {
        const char* name;
        const char* unit;
        double low, high;
    };
    // Magnetic heading is true heading plus the westerly variation, which is reported positive:
    // 30.66 + 13.1 = 43.76, inside 43.7 to 43.8.
    const Expect table[] = {
        {"SIM ON GROUND", "Bool", 1, 1},
        {"PLANE LATITUDE", "Radians", 0.7089, 0.7091},           // 40.62 degrees
        {"PLANE HEADING DEGREES TRUE", "Radians", 0.535, 0.536},   // 30.66 degrees
        {"PLANE HEADING DEGREES MAGNETIC", "Degrees", 43.7, 43.8},
        {"MAGVAR", "Degrees", 13.0, 13.2},                         // west, reported positive
        {"PLANE ALT ABOVE GROUND", "Feet", 5, 7},
        {"AMBIENT TEMPERATURE", "Celsius", 19, 21},
        {"TURB ENG N1:1", "Percent over 100", 0.2, 0.23},
        {"TURB ENG N2:2", "Percent over 100", 0.55, 0.65},
        {"GENERAL ENG EXHAUST GAS TEMPERATURE:1", "Celsius", 350, 500},
        {"TURB ENG FUEL FLOW PPH:1", "Pounds per hour", 600, 1200},
        {"ENG OIL PRESSURE:1", "Psi", 30, 80},
        {"HYDRAULIC PRESSURE:1", "Psi", 2800, 3100},
        {"FUEL TANK CENTER CAPACITY", "Gallons", 4178, 4178},
        {"FUEL WEIGHT PER GALLON", "Pounds", 6.7, 6.7},
        {"TOTAL WEIGHT", "Pounds", 130000, 140000},
        {"MAX GROSS WEIGHT", "Pounds", 174200, 174200},
        {"FLAPS HANDLE INDEX", "Number", 3, 3},
        {"TRAILING EDGE FLAPS LEFT ANGLE", "Degrees", 4.99, 5.01},
        {"GEAR CENTER POSITION", "Percent Over 100", 1, 1},
        {"AIRSPEED INDICATED", "Knots", 0, 0},
        {"AUTOPILOT MAX BANK", "Degrees", 24.9, 25.1},
        {"SIMULATION RATE", "Number", 1, 1},
        {"PAYLOAD STATION COUNT", "Number", 16, 16},
        {"TRANSPONDER CODE:1", "BCO16", 0x1200, 0x1200},
    };
    for (const Expect& e : table) {
        double v = Value(e.name, e.unit);
        EXPECT_GE(v, e.low) << e.name;
        EXPECT_LE(v, e.high) << e.name;
    }
}

TEST_F(SimHostWorld, EveryCommandAndFailureEventIsKnown) {
    const char* const events[] = {
        "AP_MASTER", "AP_AIRSPEED_HOLD", "AP_AIRSPEED_ON", "AP_AIRSPEED_OFF", "AUTO_THROTTLE_ARM", "AUTO_THROTTLE_TO_GA",
        "AP_ATT_HOLD", "AP_LOC_HOLD", "AP_MACH_HOLD", "AP_APR_HOLD", "AP_HDG_HOLD", "AP_ALT_HOLD", "AP_NAV1_HOLD",
        "AP_NAV1_HOLD_ON", "AP_NAV1_HOLD_OFF", "AP_N1_HOLD", "AP_SPD_VAR_SET", "AP_MACH_VAR_SET", "AP_MACH_VAR_INC",
        "AP_MACH_VAR_DEC", "AP_VS_VAR_SET_ENGLISH", "AP_ALT_VAR_SET_ENGLISH", "AP_ALT_HOLD_ON", "AP_ALT_HOLD_OFF",
        "HEADING_BUG_SET", "AP_HDG_HOLD_ON", "AP_HDG_HOLD_OFF", "AP_APR_HOLD_OFF", "AP_APR_HOLD_ON", "AUTOPILOT_ON",
        "AUTOPILOT_OFF", "AP_ATT_HOLD_OFF", "AP_ATT_HOLD_ON", "AP_MAX_BANK_INC", "AP_MAX_BANK_DEC",
        "TOGGLE_FLIGHT_DIRECTOR", "NAV1_RADIO_SET", "RADIO_VOR1_IDENT_SET", "NAV2_RADIO_SET", "RADIO_VOR2_IDENT_SET",
        "VOR1_SET", "VOR2_SET", "GEAR_SET", "CLOCK_HOURS_SET", "CLOCK_MINUTES_SET", "ZULU_DAY_SET", "TOGGLE_PUSHBACK",
        "KEY_TUG_HEADING", "TUG_DISABLE", "SELECT_1", "SELECT_2", "SELECT_3", "SELECT_4", "SLEW_ON", "SLEW_OFF",
        "AXIS_SLEW_ALT_SET", "AXIS_SLEW_AHEAD_SET", "AXIS_SLEW_SIDEWAYS_SET", "AXIS_SLEW_HEADING_SET", "PAUSE_ON",
        "PAUSE_OFF", "SIM_RATE", "SIM_RATE_INCR", "SIM_RATE_DECR", "SITUATION_RESET", "ABORT", "RELOAD_PANELS",
        "SIM_RESET", "REFRESH_SCENERY", "RELOAD_USER_AIRCRAFT", "TOGGLE_PITOT_BLOCKAGE", "TOGGLE_STATIC_PORT_BLOCKAGE",
        "TOGGLE_LEFT_BRAKE_FAILURE", "TOGGLE_RIGHT_BRAKE_FAILURE", "TOGGLE_ENGINE1_FAILURE", "TOGGLE_ENGINE2_FAILURE",
        "ENGINE_AUTO_START", "ENGINE_AUTO_SHUTDOWN", "KOHLSMAN_SET", "AXIS_THROTTLE_SET", "AXIS_THROTTLE1_SET",
        "AXIS_THROTTLE2_SET",
    };
    // PerformEvent returns whether the name is known: every name listed must be, and a made-up one
    // must return false.
    for (const char* e : events) EXPECT_TRUE(sim.PerformEvent(e, 0)) << e;
    EXPECT_FALSE(sim.PerformEvent("NO_SUCH_EVENT", 0));
}

TEST_F(SimHostWorld, EventsSetTheirTargets) {
    struct Case {
        const char* event;
        uint32_t data;
        const char* variable;
        const char* unit;
        double expected;
    };
    // All cases run in order on one Simulation, so later rows see what earlier rows left.
    // SIMULATION RATE goes 1, 2, 4, then back to 2, and one AP_MAX_BANK_DEC takes the 25-degree
    // limit to 20. -10 sent as unsigned data must wrap the heading bug to 350.
    const Case cases[] = {
        {"HEADING_BUG_SET", 275, "AUTOPILOT HEADING LOCK DIR", "Degrees", 275},
        {"HEADING_BUG_SET", static_cast<uint32_t>(-10), "AUTOPILOT HEADING LOCK DIR", "Degrees", 350},
        {"AP_ALT_VAR_SET_ENGLISH", 12000, "AUTOPILOT ALTITUDE LOCK VAR", "Feet", 12000},
        {"AP_VS_VAR_SET_ENGLISH", static_cast<uint32_t>(-1500), "AUTOPILOT VERTICAL HOLD VAR", "Feet/minute", -1500},
        {"AP_SPD_VAR_SET", 250, "AUTOPILOT AIRSPEED HOLD VAR", "Knots", 250},
        {"VOR1_SET", 44, "NAV OBS:1", "Degrees", 44},
        {"NAV1_RADIO_SET", 0x1090, "NAV ACTIVE FREQUENCY:1", "MHz", 110.90},
        {"NAV2_RADIO_SET", 115900, "NAV ACTIVE FREQUENCY:2", "MHz", 115.90},
        {"KOHLSMAN_SET", 1013 * 16, "KOHLSMAN SETTING MB", "Millibars", 1013},
        {"AP_MAX_BANK_DEC", 0, "AUTOPILOT MAX BANK", "Degrees", 20},
        {"GEAR_SET", 0, "GEAR HANDLE POSITION", "Bool", 0},
        {"AXIS_THROTTLE_SET", 16383, "GENERAL ENG THROTTLE LEVER POSITION:2", "Percent over 100", 1.0},
        {"AXIS_THROTTLE1_SET", static_cast<uint32_t>(-16383), "GENERAL ENG THROTTLE LEVER POSITION:1", "Percent over 100", 0.0},
        {"SIM_RATE_INCR", 1, "SIMULATION RATE", "Number", 2},
        {"SIM_RATE_INCR", 1, "SIMULATION RATE", "Number", 4},
        {"SIM_RATE_DECR", 1, "SIMULATION RATE", "Number", 2},
    };
    // The data forms differ by event: 0x1090 reads as 110.90 MHz, 115900 as 115.90 MHz, and
    // KOHLSMAN_SET takes millibars x 16. Axis data of +16383 and -16383 read as lever positions
    // 1.0 and 0.0.
    for (const Case& c : cases) {
        ASSERT_TRUE(sim.PerformEvent(c.event, c.data)) << c.event;
        EXPECT_NEAR(Value(c.variable, c.unit), c.expected, 1e-4) << c.event << " " << c.data;
    }
}

TEST_F(SimHostWorld, FailuresActOnTheAircraft) {
    // Full thrust for 20 s first, so engine 2's N1 has settled before it becomes the reference for
    // the engine that does not fail.
    sim.PerformEvent("AXIS_THROTTLE_SET", 16383);
    Run(20.0);
    double n1Running = Value("TURB ENG N1:2", "Percent over 100");
    // The failure event toggles: the same event sent again later clears it, and with the throttle
    // still full, engine 1 must climb back above 0.9 N1.
    sim.PerformEvent("TOGGLE_ENGINE1_FAILURE", 1);
    Run(20.0);
    EXPECT_LT(Value("TURB ENG N1:1", "Percent over 100"), 0.2) << "the failed engine winds down";
    EXPECT_NEAR(Value("TURB ENG N1:2", "Percent over 100"), n1Running, 0.02) << "the other one keeps going";
    EXPECT_EQ(Value("TURB ENG FUEL FLOW PPH:1", "Pounds per hour"), 0.0);
    sim.PerformEvent("TOGGLE_ENGINE1_FAILURE", 1);
    Run(20.0);
    EXPECT_GT(Value("TURB ENG N1:1", "Percent over 100"), 0.9) << "toggled back, it recovers";

    double ias = Value("AIRSPEED INDICATED", "Knots");
    // With the throttle still full, true airspeed keeps rising. The blocked pitot must hold
    // indicated airspeed exactly at its earlier value while true airspeed passes it by more than
    // 10 knots.
    sim.PerformEvent("TOGGLE_PITOT_BLOCKAGE", 1);
    Run(10.0);
    EXPECT_EQ(Value("AIRSPEED INDICATED", "Knots"), ias) << "a blocked pitot freezes the airspeed";
    EXPECT_GT(Value("AIRSPEED TRUE", "Knots"), ias + 10.0);
}

TEST_F(SimHostWorld, FuelBurnsCentreTankFirst) {
    double centre = Value("FUEL TANK CENTER QUANTITY", "Gallons");
    double left = Value("FUEL TANK LEFT MAIN QUANTITY", "Gallons");
    Run(60.0);
    double burnt = centre - Value("FUEL TANK CENTER QUANTITY", "Gallons");
    // Burnt gallons x 6.7 lb/gal must exceed 90% of two engines at 800 lb/h for a minute: 2 x 800
    // / 60 = 26.7 lb, so the threshold is 24 lb. The left main must not change at all.
    EXPECT_GT(burnt * 6.7, 2 * 800.0 / 60.0 * 0.9) << "two idling engines for a minute";
    EXPECT_EQ(Value("FUEL TANK LEFT MAIN QUANTITY", "Gallons"), left);
}

TEST_F(SimHostWorld, PauseStopsTimeAndRateSpeedsItUp) {
    double before = sim.SimTimeSeconds();
    sim.PerformEvent("PAUSE_ON", 1);
    Run(5.0);
    // While paused, the 300 steps of Run(5.0) must leave sim time exactly where it was.
    EXPECT_EQ(sim.SimTimeSeconds(), before);
    sim.PerformEvent("PAUSE_OFF", 1);
    std::vector<SystemNotice> notices = sim.TakeNotices();
    // Two notices since construction: Pause with data 1 for PAUSE_ON, then data 0 for PAUSE_OFF.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].name, "Pause");
    EXPECT_EQ(notices[0].data, 1u);
    EXPECT_EQ(notices[1].data, 0u);
    sim.PerformEvent("SIM_RATE_INCR", 1);
    sim.PerformEvent("SIM_RATE_INCR", 1);
    Run(5.0);
    // Two increments take the rate from 1 to 4, so 5 s of steps advance sim time by 20 s. The
    // paused stretch added nothing, so before still serves as the baseline.
    EXPECT_NEAR(sim.SimTimeSeconds() - before, 20.0, 0.1);
}

TEST(SimHostUnits, ConvertBetweenUnitsOfOneKind) {
    struct Case {
        const char* from;
        const char* to;
        double in, out;
        bool known;
    };
    const Case cases[] = {
        {"Radians", "degrees", 3.14159265358979, 180.0, true},
        {"Feet", "Meters", 1000.0, 304.8, true},
        {"Knots", "Feet per second", 100.0, 168.78, true},
        {"Feet per second", "Feet/minute", 10.0, 600.0, true},
        {"Celsius", "Fahrenheit", 100.0, 212.0, true},
        {"Celsius", "Kelvin", 0.0, 273.15, true},
        {"Percent Over 100", "percent", 0.5, 50.0, true},
        {"Millibars", "inHg", 1013.25, 29.92, true},
        {"Gallons", "Liters", 1.0, 3.785, true},
        {"Hours", "Seconds", 1.5, 5400.0, true},
        {"Feet", "Knots", 5.0, 5.0, true},          // different kinds: passed on unchanged
        {"Feet", "furlongs", 5.0, 5.0, false},      // unknown: passed on unchanged
    };
    for (const Case& c : cases) {
        // known starts at the opposite of the expected answer, so the check below proves
        // ConvertUnits wrote it.
        bool known = !c.known;
        EXPECT_NEAR(ConvertUnits(c.from, c.to, &known).Apply(c.in), c.out, 0.01) << c.from << " -> " << c.to;
        EXPECT_EQ(known, c.known) << c.from << " -> " << c.to;
    }
}

TEST(SimHostWeather, ReadsTheNotationAndRefusesWhatIsNotWeather) {
    Observation o;
    // The simulator's notation is read into Observation: wind, turbulence, shear, visibility, one
    // layer with rain and icing, temperature and QNH.
    ASSERT_TRUE(Weather::Parse("GLOB METAR 000000Z 27010KT&D20000MS 9260D&B2000&D3000 VCDCRA 4SC6000&SC000FNMR0L 15/00 Q1013", o));
    EXPECT_EQ(o.windFromDeg, 270);
    EXPECT_EQ(o.windKt, 10);
    EXPECT_EQ(o.turbulence, 2);
    EXPECT_EQ(o.windShear, 2);
    EXPECT_EQ(o.visibilityM, 9260);
    ASSERT_EQ(o.layers.size(), 1u);
    EXPECT_EQ(o.layers[0].baseFt, 2000);
    EXPECT_EQ(o.layers[0].topFt, 5000);
    EXPECT_EQ(o.layers[0].precipitationType, 'R');
    EXPECT_EQ(o.layers[0].icing, 1);
    EXPECT_EQ(o.temperatureC, 15);
    EXPECT_EQ(o.qnhHpa, 1013);

    // A plain METAR parses too. M02 is -2 Celsius, and A3012 is 30.12 inHg, about 1019.98 hPa,
    // within 0.1 of 1019.9.
    ASSERT_TRUE(Weather::Parse("KJFK 121851Z 31015G25KT 10SM FEW250 M02/M10 A3012", o));
    EXPECT_EQ(o.windFromDeg, 310);
    EXPECT_EQ(o.temperatureC, -2);
    EXPECT_NEAR(o.qnhHpa, 1019.9, 0.1);

    const char* const bad[] = {"", "GLOB METAR", "GLOB METAR 000000Z NIL", "random words only", "270KT"};
    for (const char* text : bad) EXPECT_FALSE(Weather::Parse(text, o)) << text;
}

TEST(SimHostNavData, ReadersSkipBadRecordsAndRefuseBadFiles) {
    SetLogEcho(false);
    NavData data;
    // Of five records, two are kept. The record with too few fields, the one with a latitude of 99
    // degrees and the one with a letter in its frequency are skipped, and a trailing \r is
    // accepted. Coordinates are millionths of a degree, so 40612472 reads as 40.612472.
    data.ParseNavaids("JFK|KENNEDY|115900|11|0|130|40632889|-73771389|11|0\n"
                      "too|few|fields\n"
                      "BAD|LAT|115900|11|0|130|99000000|-73771389|11|0\n"
                      "NUM|BERS|11x900|11|0|130|40632889|-73771389|11|0\r\n"
                      "CRI|CANARSIE|112300|11|0|25|40612472|-73894444|10|0\r\n");
    ASSERT_EQ(data.Navaids().size(), 2u);
    EXPECT_EQ(data.Navaids()[1].ident, "CRI");
    EXPECT_NEAR(data.Navaids()[1].latitudeDeg, 40.612472, 1e-9);

    const char* const badJson[] = {"", "{", "{\"airports\": [", "[1, 2]", "{\"airports\": 5}", "nul"};
    // Each malformed or wrongly shaped document is refused by a fresh NavData, including one whose
    // airports member is not an array.
    for (const char* text : badJson) EXPECT_FALSE(NavData().ParseAirports(text)) << text;
    std::string deep(100000, '[');
    // 100000 nested open brackets must be refused like any other bad document.
    EXPECT_FALSE(NavData().ParseAirports(deep)) << "deep nesting";
    NavData airports;
    ASSERT_TRUE(airports.ParseAirports(R"({"airports": [{"ident": "KXYZ", "latitude": 41, "longitude": -74,
        "elevation_ft": 500, "runways": [{"ends": [{"designator": "09", "latitude": 41, "longitude": -74.01,
        "heading_true_deg": 90}]}], "ils": [{"ident": "IXYZ", "frequency_mhz": 109.1, "glideslope": null}]}]})"));
    ASSERT_NE(airports.FindAirport("KXYZ"), nullptr);
    EXPECT_EQ(airports.FindAirport("KXYZ")->runwayEnds.size(), 1u);
    ASSERT_EQ(airports.IlsList().size(), 1u);
    // A null glideslope still lists the ILS, with hasGlideSlope false.
    EXPECT_FALSE(airports.IlsList()[0].hasGlideSlope);
}

TEST(SimHostTerrain, LevelAroundFieldsAndNeverBelowTheSea) {
    Terrain terrain;
    Airport field;
    field.latitudeDeg = 41.0;
    field.longitudeDeg = -74.0;
    field.elevationFt = 500.0;
    terrain.SetAirports({field});
    // The terrain is exactly at the 500 ft field elevation at the field centre and 0.01 degree
    // away.
    EXPECT_EQ(terrain.ElevationFt(41.0, -74.0), 500.0);
    EXPECT_EQ(terrain.ElevationFt(41.01, -74.01), 500.0);
    // A sweep in steps of 0.37 by 0.41 degrees over ten degrees square must never drop below sea
    // level.
    for (double lat = 35.0; lat < 45.0; lat += 0.37) {
        for (double lon = -80.0; lon < -70.0; lon += 0.41) EXPECT_GE(terrain.ElevationFt(lat, lon), 0.0);
    }
    // Smooth: neighbouring samples 0.001 degree apart differ by little.
    for (double lat = 40.0; lat < 41.0; lat += 0.013) {
        // Samples 0.001 degree of latitude apart, about 111 m, must differ by less than 30 ft.
        EXPECT_LT(std::fabs(terrain.ElevationFt(lat, -73.5) - terrain.ElevationFt(lat + 0.001, -73.5)), 30.0);
    }
}

TEST(SimHostTraffic, CrowdFollowsTheDensityAndTheSeed) {
    // a and b share seed 7, while c uses 8. All three get the same densities and one 1 s step at
    // the same point, so only the seed differs.
    Traffic a(7), b(7), c(8);
    const uint32_t full[5] = {100, 100, 100, 100, 100};
    for (Traffic* t : {&a, &b, &c}) {
        t->SetDensity(full, 5);
        t->Step(1.0, 40.6, -73.8, 13.0);
    }
    EXPECT_EQ(a.Aircraft().size(), a.WantedAirborne() + a.WantedOnGround());
    ASSERT_EQ(a.Aircraft().size(), b.Aircraft().size());
    for (size_t i = 0; i < a.Aircraft().size(); ++i) {
        EXPECT_EQ(a.Aircraft()[i].latitudeDeg, b.Aircraft()[i].latitudeDeg) << "same seed, same traffic";
    }
    EXPECT_NE(a.Aircraft()[0].latitudeDeg, c.Aircraft()[0].latitudeDeg);
    const uint32_t light[5] = {30, 30, 0, 0, 0};
    // With a count of 1 and only the first density set, the crowd must be all airborne and exactly
    // WantedAirborne in size.
    a.SetDensity(light, 1);
    a.Step(1.0, 40.6, -73.8, 13.0);
    EXPECT_EQ(a.Aircraft().size(), a.WantedAirborne());
    for (const TrafficAircraft& t : a.Aircraft()) EXPECT_FALSE(t.onGround);
}

TEST(SimHostTraffic, GroundTrafficStaysOnItsAirport) {
    Traffic t(3);
    Airport field;
    field.ident = "KJFK";
    field.latitudeDeg = 40.6424;
    field.longitudeDeg = -73.7811;
    field.elevationFt = 13.0;
    t.SetAirports({field});
    const uint32_t groundOnly[5] = {0, 0, 100, 100, 100};
    t.SetDensity(groundOnly, 5);
    // Created while the user lines up, then the user flies off north-east and climbs.
    t.Step(1.0, 40.622, -73.786, 13.0);
    ASSERT_EQ(t.Aircraft().size(), t.WantedOnGround());
    double lat = 40.622, lon = -73.786;
    // Each second the user moves 0.0006 degree north and 0.0004 east. After 1200 s that is 0.72
    // and 0.48 degrees, about 43 NM by 22 NM.
    for (int second = 0; second < 1200; ++second) {
        lat += 0.0006;
        lon += 0.0004;
        t.Step(1.0, lat, lon, 0.0);
        for (const TrafficAircraft& a : t.Aircraft()) {
            ASSERT_TRUE(a.onGround);
            // Distance in NM: 60 NM per degree of latitude and about 45.5 NM per degree of
            // longitude here. Every ground aircraft must stay within 1 NM of the field and at its
            // 13 ft elevation, although the user's altitude is passed as 0.
            ASSERT_LT(std::hypot((a.latitudeDeg - field.latitudeDeg) * 60.0,
                                 (a.longitudeDeg - field.longitudeDeg) * 45.5), 1.0) << "second " << second;
            ASSERT_EQ(a.altitudeFt, 13.0);
        }
    }
    EXPECT_TRUE(t.Aircraft().empty()) << "the airport is out of range: its traffic is gone, none follows";
}

}  // namespace
