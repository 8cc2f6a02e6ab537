// Set and clear thresholds of the fuel alerts.
#include "plugins/orda/eicas/fuel_alerts.h"

#include <cmath>

namespace Eicas {

namespace {

void UpdateLow(uint8_t& low, float quantityLb) {
    // Between the thresholds the latch holds its state: 2200 lb after 1900 stays LOW, and 2200 lb
    // after 2600 stays clear.
    if (quantityLb < kFuelLowSetLb) low = 1;
    else if (quantityLb >= kFuelLowClearLb) low = 0;
}

}  // namespace

void UpdateFuelAlerts(FuelAlerts& alerts, float leftLb, float rightLb) {
    UpdateLow(alerts.leftLow, leftLb);
    UpdateLow(alerts.rightLow, rightLb);
    const float difference = std::fabs(leftLb - rightLb);
    // Over 1000 lb apart, only the lighter tank lights; a tie cannot reach this branch. Between
    // 200 and 1000 lb apart, both sides keep their state.
    if (difference > kFuelImbalanceSetLb) {
        alerts.leftImbalance = leftLb < rightLb ? 1 : 0;
        alerts.rightImbalance = leftLb < rightLb ? 0 : 1;
    } else if (difference <= kFuelImbalanceClearLb) {
        alerts.leftImbalance = 0;
        alerts.rightImbalance = 0;
    }
}

const char* FuelAlertText(uint8_t low, uint8_t imbalance) {
    // LOW takes precedence over IMBAL.
    if (low) return "LOW";
    if (imbalance) return "IMBAL";
    return nullptr;
}

}  // namespace Eicas
