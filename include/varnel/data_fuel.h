// Block 53: tank capacities and quantities in pounds (provided by ZEL).
#pragma once

#include <cstdint>

struct DataFuel {
    uint8_t valid = 0;  ///< 1 once the block holds data
    float leftCapacity = 0.0f;    ///< pounds
    float leftQuantity = 0.0f;    ///< pounds
    float rightCapacity = 0.0f;   ///< pounds
    float rightQuantity = 0.0f;   ///< pounds
    float centreCapacity = 0.0f;  ///< pounds
    float centreQuantity = 0.0f;  ///< pounds
};
