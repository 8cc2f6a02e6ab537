// Block 50: flap indications and selection (provided by ZEL).
#pragma once

#include <cstdint>

struct DataFlaps {
    uint8_t valid = 0;                   ///< 1 once the block holds data
    float leadingEdgeIndication = 0.0f;  ///< 0 retracted, 0.5 extended, 1.0 full
    float leadingEdgeSelection = 0.0f;   ///< same scale, from the handle
    float trailingEdgeAngle = 0.0f;      ///< degrees
    float flapDetent = 0.0f;             ///< the handle's detent: 0, 1, 2, 5, 10, 15, 25, 30, 40
};
