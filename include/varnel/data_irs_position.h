// Block 58: storage for the two inertial reference positions. ZEL provides it zeroed; the
// flight-management plug-in writes it through the pointer it gets.
#pragma once

#include <cstdint>

struct IrsPositionRecord {
    double latitude = 0.0;   ///< degrees
    double longitude = 0.0;  ///< degrees
    uint8_t positionSet = 0;
    int32_t reserved1 = 0;
    uint8_t reserved2 = 0;
    int32_t reserved3 = 0;
};

struct DataIrsPosition {
    uint8_t valid = 0;
    IrsPositionRecord left;
    IrsPositionRecord right;
};
