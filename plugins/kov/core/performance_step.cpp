// Performance derivations, once per simulation step.
#include "plugins/kov/core/performance_step.h"

#include "varnel/data_air_data.h"
#include "varnel/data_fuel.h"

namespace {

/// Above VREF, for the flap settings from up to the last but one.
constexpr float kFlapSpeedMargins[7] = {70.0f, 60.0f, 50.0f, 30.0f, 30.0f, 20.0f, 10.0f};

// Leaves the previous trim untouched when either the gross weight or the takeoff CG has no source.
void ComputeTrim(const PerformanceDatabase& database, const PerfInitRecord& record, TakeoffRecord* takeoff) {
    if (!record.grossWeight.source || !takeoff->takeoffCg.source) return;
    takeoff->trim.value = database.Trim(takeoff->takeoffCg.value, GrossWeightTonnes(record));
    takeoff->trim.source = kPerfComputed;
}

}  // namespace

float GrossWeightTonnes(const PerfInitRecord& record) {
    return static_cast<float>(record.grossWeight.value * kKilogramsPerPound / 1000.0);
}

void DerivePerformance(const PerformanceDatabase& database, const DataFuel* fuel, const DataAirData* airData,
                       DataFlightManagement* block) {
    PerfInitRecord& record = block->perfModified;
    TakeoffRecord& takeoff = block->takeoff;

    // Without the fuel block, fuel, gross weight, trim and outside air temperature keep their last
    // values; the speeds below still follow the existing gross weight.
    if (fuel) {
        record.fuel.value = fuel->leftQuantity + fuel->rightQuantity + fuel->centreQuantity;
        record.fuel.source = kPerfComputed;
        // An entered gross weight stands; otherwise it follows the fuel on board.
        if (record.zeroFuelWeight.source && record.grossWeight.source != kPerfEntered) {
            // Recomputed every step, so a computed gross weight falls with the fuel burned; it
            // needs a zero fuel weight with a source.
            record.grossWeight.value = record.fuel.value + record.zeroFuelWeight.value;
            record.grossWeight.source = kPerfComputed;
        }
        // Placed after the gross weight update so the trim uses this step's weight.
        ComputeTrim(database, record, &takeoff);
        if (airData && takeoff.outsideAirTemperature.source != kPerfEntered) {
            takeoff.outsideAirTemperature.value = airData->totalAirTemperature;
            takeoff.outsideAirTemperature.source = kPerfComputed;
        }
    }

    if (!record.grossWeight.source) return;
    // Whole tonnes, truncated: 68.9 t looks up as 68 t.
    int32_t tonnes = static_cast<int32_t>(GrossWeightTonnes(record));
    if (takeoff.takeoffFlaps.source) {
        int32_t flapIndex = database.TakeoffFlapIndex(takeoff.takeoffFlaps.value);
        // Truncated to whole degrees; with no air data and nothing entered, this is whatever value
        // the record already holds.
        int32_t celsius = static_cast<int32_t>(takeoff.outsideAirTemperature.value);
        takeoff.computedV1 = {database.TakeoffV1(flapIndex, tonnes, celsius), kPerfComputed};
        takeoff.computedVR = {database.TakeoffVR(flapIndex, tonnes, celsius), kPerfComputed};
        takeoff.computedV2 = {database.TakeoffV2(flapIndex, tonnes, celsius), kPerfComputed};
    }
    float vref = static_cast<float>(database.Vref(tonnes));
    block->speedVref = vref;
    // Seven speeds from VREF plus the margins: VREF 140 gives 210, 200, 190, 170, 170, 160, 150.
    for (int i = 0; i < 7; ++i) block->flapSpeeds[i] = vref + kFlapSpeedMargins[i];
    // Set whenever a gross weight exists and never cleared here.
    block->flapSpeedsValid = 1;
}
