// Engines, flaps, flight controls, hydraulics, fuel, payload and landing gear from the raw record.
#include "plugins/zel/aircraft_state_blocks.h"
#include "plugins/zel/state_conversions.h"

namespace Zel {

namespace {

// These are record indexes for one engine, so one FillEngine serves both engines.
struct EngineRows {
    int lever, n1, n2, egt, fuelFlow, oilTemperature, oilPressure, oilQuantity, vibration;
};

// Both N1 targets use the same ThrottleN1 line: one from the axis value the caller passes, one
// from the lever position read from the record.
void FillEngine(EngineRecord& e, const FlightDataRecord& r, const EngineRows& rows, float axis) {
    e.throttleLever = r.Get(rows.lever);
    e.throttleAxisN1 = ThrottleN1(axis);
    e.throttleLeverN1 = ThrottleN1(e.throttleLever);
    e.n1 = r.Get(rows.n1);
    e.egt = r.Get(rows.egt);
    e.n2 = r.Get(rows.n2);
    e.fuelFlow = r.Get(rows.fuelFlow);
    e.oilPressure = r.Get(rows.oilPressure);
    e.oilTemperature = r.Get(rows.oilTemperature);
    e.oilQuantity = r.Get(rows.oilQuantity);
    e.vibration = r.Get(rows.vibration);
}

// Only the leg state follows the position. Every wheel gets the same two constants at every step.
void FillGear(GearRecord& g, float position) {
    g.state = GearLegState(position);
    for (GearWheel& w : g.wheel) {
        w.a = 1.5f;
        w.b = 160.0f;
    }
}

}  // namespace

// Each block is filled from this step's record and then marked valid. The caller receives the
// blocks and fills nothing else here.
void FillSystemBlocks(AircraftStateBlocks& b, const StepInputs& in) {
    const FlightDataRecord& r = in.record;

    // Static tables are built on the first call only. Their order must match the EngineRows
    // fields.
    static const EngineRows kEngine1 = {kGeneralEngThrottleLeverPosition_1, kTurbEngN1_1, kTurbEngN2_1,
                                        kGeneralEngExhaustGasTemperature_1, kTurbEngFuelFlowPph_1,
                                        kEngOilTemperature_1, kEngOilPressure_1, kEngOilQuantity_1, kEngVibration_1};
    static const EngineRows kEngine2 = {kGeneralEngThrottleLeverPosition_2, kTurbEngN1_2, kTurbEngN2_2,
                                        kGeneralEngExhaustGasTemperature_2, kTurbEngFuelFlowPph_2,
                                        kEngOilTemperature_2, kEngOilPressure_2, kEngOilQuantity_2, kEngVibration_2};
    // The throttle axes are atomics kept apart from the indexed values. A relaxed load gives the
    // latest value with no ordering against the rest of the record.
    FillEngine(b.engines.engine[0], r, kEngine1, r.throttleAxis1.load(std::memory_order_relaxed));
    FillEngine(b.engines.engine[1], r, kEngine2, r.throttleAxis2.load(std::memory_order_relaxed));
    b.engines.valid = 1;

    // The left trailing-edge angle alone drives both the leading-edge indication and the published
    // trailing-edge angle.
    float f = r.Get(kTrailingEdgeFlapsLeftAngle);
    b.flaps.leadingEdgeIndication = LeadingEdgeIndication(f);
    b.flaps.leadingEdgeSelection = LeadingEdgeSelection(r.Get(kFlapsHandleIndex));
    b.flaps.trailingEdgeAngle = f;
    b.flaps.flapDetent = FlapDetent(r.Get(kFlapsHandlePercent));
    b.flaps.valid = 1;

    // Statuses belong to the failure logic; only the values come from the simulator.
    DataFlightControls& c = b.flightControls;
    c.leftAileron.value = r.Get(kAileronLeftDeflectionPct);
    c.rightAileron.value = -r.Get(kAileronRightDeflectionPct);
    c.leftSpoiler.value = r.Get(kSpoilersLeftPosition);
    c.rightSpoiler.value = r.Get(kSpoilersRightPosition);
    c.elevator.value = r.Get(kElevatorDeflectionPct);
    c.elevatorTrim = r.Get(kElevatorTrimPct);
    c.rudder.value = r.Get(kRudderDeflectionPct);
    c.rudderTrim = r.Get(kRudderTrimPct);
    c.valid = 1;

    b.hydraulics.reservoir1 = r.Get(kHydraulicReservoirPercent_1);
    b.hydraulics.pressure1 = r.Get(kHydraulicPressure_1);
    b.hydraulics.reservoir2 = r.Get(kHydraulicReservoirPercent_2);
    b.hydraulics.pressure2 = r.Get(kHydraulicPressure_2);
    b.hydraulics.valid = 1;

    // Multiplying by the weight per gallon turns every capacity and quantity into a weight. For
    // example, a 1000 gallon tank at 6.7 per gallon gives 6700.
    float perGallon = r.Get(kFuelWeightPerGallon);
    b.fuel.leftCapacity = r.Get(kFuelTankLeftMainCapacity) * perGallon;
    b.fuel.leftQuantity = r.Get(kFuelTankLeftMainQuantity) * perGallon;
    b.fuel.rightCapacity = r.Get(kFuelTankRightMainCapacity) * perGallon;
    b.fuel.rightQuantity = r.Get(kFuelTankRightMainQuantity) * perGallon;
    b.fuel.centreCapacity = r.Get(kFuelTankCenterCapacity) * perGallon;
    b.fuel.centreQuantity = r.Get(kFuelTankCenterQuantity) * perGallon;
    b.fuel.valid = 1;

    // TruncateToInt keeps a NaN or huge station count from making the conversion undefined.
    b.payload.stationCount = TruncateToInt(r.Get(kPayloadStationCount));
    // A station's weight and name rows sit 2 × i after the first station's, so station 3 (i = 2)
    // is 4 rows on. Every slot is filled, whatever the station count says.
    for (int i = 0; i < kPayloadStations; ++i) {
        b.payload.stationWeight[i] = r.Get(kPayloadStationWeight_1 + 2 * i);
        b.ReplaceText(b.payload.stationName[i], r.Text(kPayloadStationName_1 + 2 * i));
    }
    b.payload.maxGrossWeight = r.Get(kMaxGrossWeight);
    b.payload.totalWeight = r.Get(kTotalWeight);
    b.payload.emptyWeight = r.Get(kEmptyWeight);

    FillGear(b.landingGear.centre, r.Get(kGearCenterPosition));
    FillGear(b.landingGear.left, r.Get(kGearLeftPosition));
    FillGear(b.landingGear.right, r.Get(kGearRightPosition));
    b.landingGear.valid = 1;
}

}  // namespace Zel
