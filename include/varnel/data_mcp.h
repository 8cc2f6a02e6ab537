// The mode control panel record: block 15 (the panel's state) and block 14 (the simulator's
// autopilot as ZEL reads it) share this layout.
#pragma once

#include <cstdint>

struct DataMcp {
    uint8_t valid = 0;
    float speed = 0.0f;          ///< knots
    float mach = 0.0f;
    float altitude = 0.0f;       ///< feet
    float verticalSpeed = 0.0f;  ///< feet per minute
    float heading = 0.0f;        ///< degrees
    float course1 = 0.0f;        ///< degrees
    float course2 = 0.0f;        ///< degrees
    int32_t bankLimit = 0;       ///< degrees
    uint8_t n1Mode = 0;
    uint8_t speedMode = 0;
    uint8_t levelChange = 0;
    uint8_t vnav = 0;
    uint8_t lnav = 0;
    uint8_t headingSelect = 0;
    uint8_t approach = 0;
    uint8_t vorLoc = 0;
    uint8_t altitudeHold = 0;
    uint8_t verticalSpeedMode = 0;
    uint8_t commandA = 0;
    uint8_t commandB = 0;
    uint8_t cwsA = 0;
    uint8_t cwsB = 0;
    uint8_t spare1 = 0;
    uint8_t flightDirectorLeft = 0;
    uint8_t flightDirectorRight = 0;
    uint8_t spare2 = 1;
    uint8_t spare3 = 0;
    uint8_t autothrottleArm = 0;
    uint8_t toga = 0;
};

/// Block 14 is the panel record as read back from the simulator.
using DataSimAutopilot = DataMcp;
