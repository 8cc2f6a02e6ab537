// Block 2: where the aircraft is and whether it is on the ground (provided by ZEL).
#pragma once

#include <cstdint>

struct DataPosition {
    uint8_t valid = 0;              ///< 1 once the block holds data
    double latitude = 0.0;          ///< degrees, north positive
    double longitude = 0.0;         ///< degrees, east positive
    float magneticVariation = 0.0f;  ///< degrees
    uint8_t onGround = 0;           ///< 1 on the ground
};
