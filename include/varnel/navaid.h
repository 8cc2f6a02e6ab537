// A radio navaid of the navigation database (VOR, VORDME, DME, NDB).
#pragma once

#include "varnel/nav_object.h"

class Navaid : public NavObject {
public:
    Navaid() : NavObject(NavObjectClass::kNavaid) {}

    float frequency = 0.0f;  ///< MHz
    /// Sixth field of the text record, kept uninterpreted; not cached.
    float textField6 = 0.0f;
    uint8_t flag = 0;
};

inline Navaid* AsNavaid(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kNavaid ? static_cast<Navaid*>(object) : nullptr;
}
