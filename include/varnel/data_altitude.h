// Blocks 37, 38 and 43: barometric and radio altitude and vertical speed (provided by ZEL).
#pragma once

#include <cstdint>

struct DataAltitude {
    uint8_t valid = 0;               ///< 1 once the block holds data
    float indicatedAltitude = 0.0f;  ///< feet
    float altitude = 0.0f;           ///< feet above sea level
    float groundElevation = 0.0f;    ///< feet
};

struct DataRadioAltitude {
    uint8_t valid = 0;
    float radioAltitude = 0.0f;  ///< feet above the wheels
};

struct DataVerticalSpeed {
    uint8_t valid = 0;
    float verticalSpeed = 0.0f;  ///< feet per minute; 0 while the ground speed is below 1 knot
};
