// The gear lights' logic.
#include "plugins/duv/gear_lights.h"

namespace Duv {

GearLightStates gearLightStates(const DataLandingGear* gear, const DataRadioAltitude* radio,
                                const DataEngines* engines) {
    GearLightStates lights;
    // Any missing or invalid block returns the default, with every light off.
    if (!gear || !radio || !engines || !gear->valid || !radio->valid || !engines->valid) return lights;
    // Either engine 0 or engine 1 below kIdleLever is enough.
    const bool leverIdle =
        engines->engine[0].throttleLever < kIdleLever || engines->engine[1].throttleLever < kIdleLever;
    const bool low = radio->radioAltitude < kGearWarningHeightFt;
    const GearRecord* legs[kLegCount] = {&gear->left, &gear->centre, &gear->right};
    for (int leg = 0; leg < kLegCount; ++leg) {
        const int32_t state = legs[leg]->state;
        lights.green[leg] = state == kGearDown;
        // A leg up, with a lever at 0.05 and a radio altitude of 500 ft, lights red and not green.
        // A leg that is down never lights red.
        lights.red[leg] = state == kGearInTransit || (state != kGearDown && leverIdle && low);
    }
    return lights;
}

}  // namespace Duv
