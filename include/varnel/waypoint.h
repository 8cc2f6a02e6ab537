// An en-route waypoint of the navigation database (type WPT, no name).
#pragma once

#include "varnel/nav_object.h"

class Waypoint : public NavObject {
public:
    Waypoint() : NavObject(NavObjectClass::kWaypoint) { type = kNavWaypoint; }
};

inline Waypoint* AsWaypoint(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kWaypoint ? static_cast<Waypoint*>(object) : nullptr;
}
