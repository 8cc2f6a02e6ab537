// A fix named by a terminal procedure that matched no database object.
#pragma once

#include "varnel/nav_object.h"

class AdditionalPoint : public NavObject {
public:
    AdditionalPoint() : NavObject(NavObjectClass::kAdditionalPoint) {}
};

inline AdditionalPoint* AsAdditionalPoint(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kAdditionalPoint
               ? static_cast<AdditionalPoint*>(object)
               : nullptr;
}
