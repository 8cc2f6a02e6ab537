// A parking spot of an airport as the scenery describes it.
#pragma once

#include <cstdint>

#include "varnel/nav_object.h"

class Parking : public NavObject {
public:
    Parking() : NavObject(NavObjectClass::kParking) { type = kNavParking; }

    uint32_t pushback = 0;        ///< 0 none, 1 left, 2 right, 3 both
    float parkingHeading = 0.0f;  ///< degrees
    float radius = 0.0f;          ///< metres
    uint32_t number = 0;          ///< spot number
};

inline Parking* AsParking(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kParking ? static_cast<Parking*>(object) : nullptr;
}
