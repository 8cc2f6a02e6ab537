// Blocks 4, 44 and 46: attitude, angle of attack and flight path angles, degrees (provided by ZEL).
#pragma once

#include <cstdint>

struct DataAttitude {
    uint8_t valid = 0;   ///< 1 once the block holds data
    float bank = 0.0f;   ///< degrees, in the simulator's sign (positive left wing down)
    float pitch = 0.0f;  ///< degrees, in the simulator's sign (positive nose down)
};

struct DataAngleOfAttack {
    uint8_t valid = 0;
    float angleOfAttack = 0.0f;  ///< degrees
};

struct DataFlightPath {
    uint8_t valid = 0;
    float driftAngle = 0.0f;       ///< degrees, from the body velocity
    float flightPathAngle = 0.0f;  ///< degrees
};
