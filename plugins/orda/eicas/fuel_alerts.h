// The main tanks' LOW and IMBAL latches of the fuel gauges. They hold between their set and
// clear thresholds, so a quantity hovering around one limit does not flash the alert.
#pragma once

#include <cstdint>

namespace Eicas {

struct FuelAlerts {
    uint8_t leftLow = 0;
    uint8_t rightLow = 0;
    uint8_t leftImbalance = 0;
    uint8_t rightImbalance = 0;

    bool operator==(const FuelAlerts& o) const {
        return leftLow == o.leftLow && rightLow == o.rightLow && leftImbalance == o.leftImbalance &&
               rightImbalance == o.rightImbalance;
    }
};

/// LOW sets below this many pounds in a main tank...
constexpr float kFuelLowSetLb = 2000.0f;
/// ...and clears at this many or more.
constexpr float kFuelLowClearLb = 2500.0f;
/// IMBAL sets on the lighter side when the main tanks differ by more than this...
constexpr float kFuelImbalanceSetLb = 1000.0f;
/// ...and clears on both sides when they differ by this or less.
constexpr float kFuelImbalanceClearLb = 200.0f;

/// Advances the latches by one look at the main tanks' quantities (pounds).
void UpdateFuelAlerts(FuelAlerts& alerts, float leftLb, float rightLb);

/// The text under a main tank: "LOW", else "IMBAL", else null.
const char* FuelAlertText(uint8_t low, uint8_t imbalance);

}  // namespace Eicas
