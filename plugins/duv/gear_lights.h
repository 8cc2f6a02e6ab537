// Which of the six gear lights are lit: green for a leg down and locked, red for a leg in
// transit, or not down while a thrust lever is near idle close to the ground.
#pragma once

#include "varnel/data_altitude.h"
#include "varnel/data_engines.h"
#include "varnel/data_landing_gear.h"

namespace Duv {

/// Legs in the order of the lights: left, nose, right.
enum GearLeg { kLegLeft = 0, kLegNose = 1, kLegRight = 2, kLegCount = 3 };

struct GearLightStates {
    bool red[kLegCount] = {false, false, false};
    bool green[kLegCount] = {false, false, false};
};

/// Below this radio altitude (feet) an idle lever with a leg not down lights its red light.
constexpr float kGearWarningHeightFt = 800.0f;
/// A thrust lever below this (0 to 1) counts as idle.
constexpr float kIdleLever = 0.1f;

/// All off when any block is missing or not valid.
GearLightStates gearLightStates(const DataLandingGear* gear, const DataRadioAltitude* radio,
                                const DataEngines* engines);

}  // namespace Duv
