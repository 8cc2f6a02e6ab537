// Block 5: speeds, the speed limits of the configuration and a few body rates (provided by ZEL).
#pragma once

#include <cstdint>

struct DataAirspeed {
    uint8_t valid = 0;                   ///< 1 once the block holds data
    float indicatedAirspeed = 0.0f;      ///< knots, never below 45
    float mach = 0.0f;
    float minimumSpeed = 0.0f;           ///< knots
    float minimumManeuverSpeed = 0.0f;   ///< knots
    float maximumSpeed = 0.0f;           ///< knots
    float maximumManeuverSpeed = 0.0f;   ///< knots, maximumSpeed - 20
    float accelerationBodyZ = 0.0f;      ///< feet per second squared
    float groundSpeed = 0.0f;            ///< knots
    float trueAirspeed = 0.0f;           ///< knots
    float velocityWorldX = 0.0f;         ///< feet per second
    float velocityWorldZ = 0.0f;         ///< feet per second
    float rotationBodyY = 0.0f;          ///< degrees per second
};
