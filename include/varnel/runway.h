// One landing end of a runway: the threshold position and the matched scenery and ILS values.
#pragma once

#include "varnel/nav_object.h"
#include "varnel/object_storage.h"

class Runway : public NavObject {
public:
    Runway() : NavObject(NavObjectClass::kRunway) { type = kNavRunway; }

    // Alone or in a storage block (see object_storage.h); placement stays for the cache's arena.
    static void* operator new(size_t size) { return ObjectStorage::NewAlone(size); }
    static void operator delete(void* object) { ObjectStorage::Release(object); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    float length = 0.0f;            ///< metres, 0 when no scenery runway matched
    float heading = 0.0f;           ///< landing direction, degrees true, 0 to 360
    float ilsFrequency = 0.0f;      ///< MHz, 0 when no ILS matched
    float localizerHeading = 0.0f;  ///< degrees true, 0 when the ILS has no localizer
    double ilsLatitude = 0.0;       ///< degrees
    double ilsLongitude = 0.0;      ///< degrees
};

inline Runway* AsRunway(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kRunway ? static_cast<Runway*>(object) : nullptr;
}
