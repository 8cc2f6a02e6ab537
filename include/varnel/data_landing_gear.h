// Block 55: the three gear legs (provided by ZEL).
#pragma once

#include <cstdint>

enum GearState : int32_t {
    kGearUp = 0,
    kGearInTransit = 1,
    kGearDown = 2,
};

struct GearWheel {
    float a = 0.0f;  ///< always 1.5
    float b = 0.0f;  ///< always 160.0
};

struct GearRecord {
    int32_t state = kGearUp;
    GearWheel wheel[2];
};

struct DataLandingGear {
    uint8_t valid = 0;  ///< 1 once the block holds data
    GearRecord centre;
    GearRecord left;
    GearRecord right;
};
