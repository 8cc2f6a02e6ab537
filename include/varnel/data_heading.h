// Block 45: magnetic and true heading, degrees (provided by ZEL).
#pragma once

#include <cstdint>

struct DataHeading {
    uint8_t valid = 0;             ///< 1 once the block holds data
    float headingMagnetic = 0.0f;  ///< degrees
    float headingTrue = 0.0f;      ///< degrees
};
