// Block 66: the simulator's current traffic densities (provided by ZEL; no valid byte).
#pragma once

#include <cstdint>

struct DataTrafficDensity {
    float airA = 0.0f;     ///< fractions 0 to 1, as in the traffic command's first four values
    float airB = 0.0f;
    float groundC = 0.0f;
    float groundD = 0.0f;
    int32_t reserved = 0;
};
