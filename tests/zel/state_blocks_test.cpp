// The state blocks carry simhost's values after the conversions: a full set compared against
// what simhost reports to a client of its own, with simhost paused so both see the same frame.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/zel/flight_variables.h"
#include "plugins/zel/state_conversions.h"
#include "varnel/data_air_data.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_fuel.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_heading.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_ids.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_mcp.h"
#include "varnel/data_payload.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "tests/zel/zel_fixture.h"

namespace ZelTest {

using namespace Zel;

namespace {

constexpr double kPi = 3.14159265358979;

// Works in double so the expected degrees pick up no extra float rounding: 0.5 rad gives about
// 28.648.
double Degrees(float radians) {
    return radians * 180.0 / kPi;
}

/// Collects the fields that differ from what simhost's values give.
class Comparison {
public:
    // The tolerance is relative above magnitude 1 and absolute below it. Expected 2000 allows a
    // gap of 0.2, and expected 0.5 allows 1e-4. Booleans and small integers arrive as 0/1 or whole
    // doubles, so for them the check is in effect exact.
    void Near(const char* field, double actual, double expected) {
        if (std::fabs(actual - expected) > 1e-4 * std::max(1.0, std::fabs(expected))) {
            std::ostringstream s;
            s << field << ": " << actual << " expected " << expected;
            differences.push_back(s.str());
        }
    }
    // The values are quoted in the report so that empty or space-padded strings stay visible.
    void Equal(const char* field, const std::string& actual, const std::string& expected) {
        if (actual != expected) differences.push_back(std::string(field) + ": '" + actual + "' expected '" + expected + "'");
    }
    // Gives one difference per line in checking order, or an empty string when every field
    // matched.
    std::string Report() const {
        std::string out;
        for (const std::string& d : differences) out += d + "\n";
        return out;
    }
    bool Empty() const { return differences.empty(); }

private:
    std::vector<std::string> differences;
};

// Only the exact endpoints are settled states: 0 gives 0, exactly 1 gives 2, and anything between,
// even one step below 1, gives 1.
int GearState(float position) {
    return position == 0.0f ? 0 : position == 1.0f ? 2 : 1;
}

}  // namespace

// Adds to ZelHost the expected-value rule for every block field, so one test can recheck the whole
// set after each step.
class StateBlocks : public ZelHost {
protected:
    // Rebuilds each expected field from one snapshot and records mismatches instead of asserting,
    // so the caller can retry until the plugin's blocks have caught up with the paused frame.
    // s.texts.at throws if a text row is absent from the snapshot.
    Comparison Compare(const SimSnapshot& s) {
        Comparison c;
        const auto* position = Block<DataPosition>(kDataPosition);
        c.Near("latitude", position->latitude, Degrees(s[kPlaneLatitude]));
        c.Near("longitude", position->longitude, Degrees(s[kPlaneLongitude]));
        // The block carries the simulator's magnetic variation with the opposite sign.
        c.Near("magneticVariation", position->magneticVariation, -s[kMagvar]);
        c.Near("onGround", position->onGround, s[kSimOnGround] != 0.0f);

        const auto* attitude = Block<DataAttitude>(kDataAttitude);
        c.Near("bank", attitude->bank, Degrees(s[kPlaneBankDegrees]));
        c.Near("pitch", attitude->pitch, Degrees(s[kPlanePitchDegrees]));
        c.Near("angleOfAttack", Block<DataAngleOfAttack>(kDataAngleOfAttack)->angleOfAttack,
               Degrees(s[kIncidenceAlpha]));
        const auto* heading = Block<DataHeading>(kDataHeading);
        c.Near("headingMagnetic", heading->headingMagnetic, Degrees(s[kPlaneHeadingDegreesMagnetic]));
        c.Near("headingTrue", heading->headingTrue, Degrees(s[kPlaneHeadingDegreesTrue]));

        const auto* airspeed = Block<DataAirspeed>(kDataAirspeed);
        // Indicated airspeed has a floor of 45, so a reported 30 must appear as 45.
        c.Near("indicatedAirspeed", airspeed->indicatedAirspeed, std::max(45.0f, s[kAirspeedIndicated]));
        c.Near("mach", airspeed->mach, s[kAirspeedMach]);
        c.Near("groundSpeed", airspeed->groundSpeed, s[kGroundVelocity]);
        c.Near("trueAirspeed", airspeed->trueAirspeed, s[kAirspeedTrue]);
        c.Near("accelerationBodyZ", airspeed->accelerationBodyZ, s[kAccelerationBodyZ]);
        c.Near("velocityWorldX", airspeed->velocityWorldX, s[kVelocityWorldX]);
        c.Near("velocityWorldZ", airspeed->velocityWorldZ, s[kVelocityWorldZ]);
        c.Near("rotationBodyY", airspeed->rotationBodyY, s[kRotationVelocityBodyY]);
        // Checked against the block's own maximumSpeed, not simhost: the maneuver ceiling always
        // sits 20 below the maximum.
        c.Near("maximumManeuverSpeed", airspeed->maximumManeuverSpeed, airspeed->maximumSpeed - 20.0f);

        const auto* altitude = Block<DataAltitude>(kDataAltitude);
        c.Near("indicatedAltitude", altitude->indicatedAltitude, s[kIndicatedAltitude]);
        c.Near("altitude", altitude->altitude, s[kPlaneAltitude]);
        c.Near("groundElevation", altitude->groundElevation, s[kGroundAltitude]);
        // Radio altitude is the height above ground less 10, so 110 above ground reads 100.
        c.Near("radioAltitude", Block<DataRadioAltitude>(kDataRadioAltitude)->radioAltitude,
               s[kPlaneAltAboveGround] - 10.0f);
        // Vertical speed is zeroed below a ground speed of 1 and otherwise scaled per second to
        // per minute: 2 becomes 120.
        c.Near("verticalSpeed", Block<DataVerticalSpeed>(kDataVerticalSpeed)->verticalSpeed,
               s[kGroundVelocity] < 1.0f ? 0.0f : s[kVerticalSpeed] * 60.0f);

        const auto* engines = Block<DataEngines>(kDataEngines);
        // Only the first two engines are checked.
        for (int e = 0; e < 2; ++e) {
            const EngineRecord& r = engines->engine[e];
            int o = e * 11;  // the second engine's rows follow the first's
            c.Near("throttleLever", r.throttleLever, s[kGeneralEngThrottleLeverPosition_1 + o]);
            // The N1 target maps the lever range 0..1 onto 0.23..1.17.
            c.Near("throttleLeverN1", r.throttleLeverN1, 0.23 + 0.94 * s[kGeneralEngThrottleLeverPosition_1 + o]);
            c.Near("n1", r.n1, s[kTurbEngN1_1 + o]);
            c.Near("n2", r.n2, s[kTurbEngN2_1 + o]);
            c.Near("egt", r.egt, s[kGeneralEngExhaustGasTemperature_1 + o]);
            c.Near("fuelFlow", r.fuelFlow, s[kTurbEngFuelFlowPph_1 + o]);
            c.Near("oilPressure", r.oilPressure, s[kEngOilPressure_1 + o]);
            c.Near("oilTemperature", r.oilTemperature, s[kEngOilTemperature_1 + o]);
            c.Near("oilQuantity", r.oilQuantity, s[kEngOilQuantity_1 + o]);
            c.Near("vibration", r.vibration, s[kEngVibration_1 + o]);
        }

        const auto* fuel = Block<DataFuel>(kDataFuel);
        // Fuel is published as weight: 1000 gallons at 6.7 per gallon is expected as 6700.
        float perGallon = s[kFuelWeightPerGallon];
        c.Near("leftCapacity", fuel->leftCapacity, s[kFuelTankLeftMainCapacity] * perGallon);
        c.Near("leftQuantity", fuel->leftQuantity, s[kFuelTankLeftMainQuantity] * perGallon);
        c.Near("rightCapacity", fuel->rightCapacity, s[kFuelTankRightMainCapacity] * perGallon);
        c.Near("rightQuantity", fuel->rightQuantity, s[kFuelTankRightMainQuantity] * perGallon);
        c.Near("centreCapacity", fuel->centreCapacity, s[kFuelTankCenterCapacity] * perGallon);
        c.Near("centreQuantity", fuel->centreQuantity, s[kFuelTankCenterQuantity] * perGallon);

        const auto* hydraulics = Block<DataHydraulics>(kDataHydraulics);
        c.Near("reservoir1", hydraulics->reservoir1, s[kHydraulicReservoirPercent_1]);
        c.Near("pressure1", hydraulics->pressure1, s[kHydraulicPressure_1]);
        c.Near("reservoir2", hydraulics->reservoir2, s[kHydraulicReservoirPercent_2]);
        c.Near("pressure2", hydraulics->pressure2, s[kHydraulicPressure_2]);

        c.Near("trailingEdgeAngle", Block<DataFlaps>(kDataFlaps)->trailingEdgeAngle, s[kTrailingEdgeFlapsLeftAngle]);
        const auto* controls = Block<DataFlightControls>(kDataFlightControls);
        c.Near("leftAileron", controls->leftAileron.value, s[kAileronLeftDeflectionPct]);
        // The right aileron's deflection is published with its sign flipped.
        c.Near("rightAileron", controls->rightAileron.value, -s[kAileronRightDeflectionPct]);
        c.Near("leftSpoiler", controls->leftSpoiler.value, s[kSpoilersLeftPosition]);
        c.Near("elevator", controls->elevator.value, s[kElevatorDeflectionPct]);
        c.Near("elevatorTrim", controls->elevatorTrim, s[kElevatorTrimPct]);
        c.Near("rudder", controls->rudder.value, s[kRudderDeflectionPct]);
        c.Near("rudderTrim", controls->rudderTrim, s[kRudderTrimPct]);

        const auto* gear = Block<DataLandingGear>(kDataLandingGear);
        c.Near("gearCentre", gear->centre.state, GearState(s[kGearCenterPosition]));
        c.Near("gearLeft", gear->left.state, GearState(s[kGearLeftPosition]));
        c.Near("gearRight", gear->right.state, GearState(s[kGearRightPosition]));

        const auto* payload = Block<DataPayload>(kDataPayload);
        // The station count is truncated, so a reported 3.9 must read 3.
        c.Near("stationCount", payload->stationCount, std::trunc(s[kPayloadStationCount]));
        for (int i = 0; i < kPayloadStations; ++i) {
            // Each station's rows sit two apart in the table, so station i is found at the first
            // station's row plus 2*i.
            c.Near("stationWeight", payload->stationWeight[i], s[kPayloadStationWeight_1 + 2 * i]);
            c.Equal("stationName", payload->stationName[i], s.texts.at(kPayloadStationName_1 + 2 * i));
        }
        c.Near("totalWeight", payload->totalWeight, s[kTotalWeight]);
        c.Near("emptyWeight", payload->emptyWeight, s[kEmptyWeight]);
        c.Near("maxGrossWeight", payload->maxGrossWeight, s[kMaxGrossWeight]);

        const auto* nav = Block<DataNavReceiver>(kDataNavReceiver);
        // CDI is divided by 127 and GSI by 119, so a CDI of 127 becomes 1.0 and -63.5 becomes
        // -0.5.
        c.Near("cdi", nav->cdi, s[kNavCdi_1] / 127.0f);
        c.Near("gsi", nav->gsi, s[kNavGsi_1] / 119.0f);
        c.Near("dme", nav->dme, s[kNavDme_1]);
        c.Near("localizerCourse", nav->localizerCourse, s[kNavLocalizer_1]);
        c.Near("hasNav", nav->hasNav, s[kNavHasNav_1] != 0.0f);
        c.Equal("ident", nav->ident, s.texts.at(kNavIdent_1));
        const auto* radios = Block<DataRadioNav>(kDataRadioNav);
        c.Near("navFrequency1", radios->navFrequency1, s[kNavActiveFrequency_1]);
        c.Near("navFrequency2", radios->navFrequency2, s[kNavActiveFrequency_2]);
        c.Near("adfFrequency1", radios->adfFrequency1, s[kAdfActiveFrequency_1]);
        // The block keeps the second DME's distance without its sign.
        c.Near("dmeDistance2", radios->dmeDistance2, std::fabs(s[kNavDme_2]));
        c.Near("transponderCode", Block<DataTransponder>(kDataTransponder)->transponderCode,
               std::trunc(s[kTransponderCode_1]));

        const auto* ident = Block<DataFlightIdent>(kDataFlightIdent);
        c.Equal("atcId", ident->atcId, s.texts.at(kAtcId));
        c.Equal("atcAirline", ident->atcAirline, s.texts.at(kAtcAirline));
        // atoi takes only the leading digits: "123AB" gives 123 and a text with no leading digits
        // gives 0.
        c.Near("flightNumber", ident->flightNumber, std::atoi(s.texts.at(kAtcFlightNumber).c_str()));
        // Must be 1 because the observer paused simhost before taking the snapshot.
        c.Near("simulationPaused", ident->simulationPaused, 1);

        const auto* air = Block<DataAirData>(kDataAirData);
        c.Near("windSpeed", air->windSpeed, s[kAmbientWindVelocity]);
        c.Near("windDirection", air->windDirection, s[kAmbientWindDirection]);
        c.Near("totalAirTemperature", air->totalAirTemperature, s[kTotalAirTemperature]);
        const auto* gps = Block<DataGpsPosition>(kDataGpsPosition);
        // Fields are sampled from both the left and right GPS records, so a side that is left
        // unfilled shows up.
        c.Near("gpsLatitude", gps->right.latitude, Degrees(s[kPlaneLatitude]));
        // The expected time comes from the same clock conversion the unit tests cover, so this
        // checks that the block carries its result.
        SimulatorUtc utc = ClockFromSimulator(s[kZuluTime], s[kZuluDayOfYear], s[kZuluYear]);
        c.Near("gpsTimeValid", gps->left.timeValid, utc.valid);
        c.Near("gpsDay", gps->left.utcDay, utc.day);
        c.Near("gpsMonth", gps->right.utcMonth, utc.month);
        c.Near("gpsHour", gps->left.utcHour, utc.hour);
        c.Near("gpsMinute", gps->right.utcMinute, utc.minute);

        const auto* autopilot = Block<DataSimAutopilot>(kDataSimAutopilot);
        c.Near("apSpeed", autopilot->speed, s[kAutopilotAirspeedHoldVar]);
        c.Near("apAltitude", autopilot->altitude, s[kAutopilotAltitudeLockVar]);
        c.Near("apHeading", autopilot->heading, s[kAutopilotHeadingLockDir]);
        c.Near("apCourse1", autopilot->course1, s[kNavObs_1]);
        // The bank limit is converted from radians to whole degrees by truncation: 0.436 rad times
        // 57.29578 is about 24.98, which gives 24.
        c.Near("apBankLimit", autopilot->bankLimit, std::trunc(s[kAutopilotMaxBank] * 57.29578f));
        c.Near("apFlightDirector", autopilot->flightDirectorLeft, s[kAutopilotFlightDirectorActive] != 0.0f);
        return c;
    }
};

// The full-set check needs simhost, the loaded plugin and an observing client all looking at one
// frame.
TEST_F(StateBlocks, FullSetMatchesWhatSimhostReports) {
    SimLinkTest::SimhostProcess simhost;
    // A zero port means simhost is not listening, and nothing below could work.
    ASSERT_NE(simhost.Port(), 0);
    Load();
    // Waiting for a valid position shows the plugin has connected and received its first data
    // before the observer pauses anything.
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));

    Observer observer;
    ASSERT_TRUE(observer.Open());
    ASSERT_TRUE(observer.Pause());
    // Paused, the values hold still; ZEL's last changed-only reply reaches it shortly.
    SimSnapshot snapshot;
    Comparison last;
    // Each try steps the plugin, takes a fresh snapshot and recompares. last keeps the final
    // comparison so a timeout reports what still differed.
    bool same = StepUntil([&] {
        if (!observer.Read(snapshot)) return false;
        last = Compare(snapshot);
        return last.Empty();
    });
    EXPECT_TRUE(same) << last.Report();
    // Every table row must have come back exactly once, split between the numeric and text
    // replies.
    ASSERT_EQ(snapshot.numbers.size() + snapshot.texts.size(), static_cast<size_t>(kFlightVariableCount));

    // simhost starts on a runway with engines running and fuel aboard: the set is not all zeros.
    EXPECT_GT(Block<DataEngines>(kDataEngines)->engine[0].n1, 0.0f);
    EXPECT_GT(Block<DataFuel>(kDataFuel)->leftQuantity, 0.0f);
    EXPECT_NE(Block<DataHeading>(kDataHeading)->headingTrue, 0.0f);
    // Every variable name and unit of the table is one simhost knows.
    for (const std::string& m : log.Messages()) EXPECT_EQ(m.find("error:"), std::string::npos) << m;
}

}  // namespace ZelTest
