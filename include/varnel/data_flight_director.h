// Block 36: the flight-director command bars computed by the autoflight plug-in.
#pragma once

#include <cstdint>

struct DataFlightDirector {
    uint8_t computed = 0;          ///< 1 from the first step on which the left flight director was on
    uint8_t flightDirectorOn = 0;  ///< the left flight-director switch, copied each step
    float rollCommand = 0.0f;      ///< -0.23 to 0.23
    float pitchCommand = 0.0f;     ///< -0.23 to 0.23
    uint8_t rollBarVisible = 0;
    uint8_t pitchBarVisible = 0;
};
