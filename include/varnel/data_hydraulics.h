// Block 52: the two hydraulic systems (provided by ZEL).
#pragma once

#include <cstdint>

struct DataHydraulics {
    uint8_t valid = 0;        ///< 1 once the block holds data
    float reservoir1 = 0.0f;  ///< fraction
    float pressure1 = 0.0f;   ///< psi
    float reservoir2 = 0.0f;
    float pressure2 = 0.0f;
};
