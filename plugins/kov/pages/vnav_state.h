// The vertical navigation targets the VNAV pages show. Nothing in the suite computes them yet:
// the pages show ECON and leave the target-speed and speed-restriction lines empty.
#pragma once

#include <cstdint>

namespace PEX {

enum VnavMode : int32_t {
    kVnavEcon = 0,
    kVnavMaxRate = 1,
    kVnavMaxAngle = 2,
    kVnavSelectedSpeed = 3,
    kVnavSelectedMach = 4,
    kVnavLimitSpeed = 5,
    kVnavEngineOut = 6,
};

struct VnavState {
    int32_t vnavMode = kVnavEcon;
    float vnavSpeed = 0.0f;       ///< knots, selected speed mode
    float vnavMach = 0.0f;        ///< selected Mach mode
    float vnavLimitSpeed = 0.0f;  ///< knots, limit speed mode
    float targetSpeed = 0.0f;     ///< knots
    float targetMach = 0.0f;
    float speedRestrictionSpeed = 0.0f;     ///< knots
    float speedRestrictionAltitude = 0.0f;  ///< feet
};

}  // namespace PEX
