// A parking spot of an airport as the scenery describes it.
#pragma once

#include <cstdint>

#include "varnel/nav_object.h"
#include "varnel/object_storage.h"

class Parking : public NavObject {
public:
    Parking() : NavObject(NavObjectClass::kParking) { type = kNavParking; }

    // Alone or in a storage block (see object_storage.h); placement stays for the cache's arena.
    static void* operator new(size_t size) { return ObjectStorage::NewAlone(size); }
    static void operator delete(void* object) { ObjectStorage::Release(object); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    uint32_t pushback = 0;        ///< 0 none, 1 left, 2 right, 3 both
    float parkingHeading = 0.0f;  ///< degrees
    float radius = 0.0f;          ///< metres
    uint32_t number = 0;          ///< spot number
};

inline Parking* AsParking(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kParking ? static_cast<Parking*>(object) : nullptr;
}
