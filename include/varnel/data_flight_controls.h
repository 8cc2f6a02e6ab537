// Block 51: flight control surface positions with their failure statuses (provided by ZEL).
#pragma once

#include <cstdint>

/// status is 0 normally and 2 while the surface's failure is active.
struct ControlSurface {
    int32_t status = 0;
    float value = 0.0f;  ///< -1 to 1
};

struct DataFlightControls {
    uint8_t valid = 0;  ///< 1 once the block holds data
    ControlSurface leftAileron;
    ControlSurface rightAileron;  ///< sign turned so both ailerons read alike
    ControlSurface leftSpoiler;
    ControlSurface rightSpoiler;
    ControlSurface elevator;
    float elevatorTrim = 0.0f;
    ControlSurface rudder;
    float rudderTrim = 0.0f;
};
