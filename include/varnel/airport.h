// An airport with the runways and parking spots it owns and its terminal procedures, which
// are attached on demand by a background load.
#pragma once

#include <atomic>
#include <vector>

#include "varnel/nav_object.h"
#include "varnel/object_storage.h"
#include "varnel/parking.h"
#include "varnel/procedures.h"
#include "varnel/runway.h"

class Airport : public NavObject {
public:
    Airport() : NavObject(NavObjectClass::kAirport) { type = kNavAirport; }
    ~Airport() override {
        for (Runway* runway : runways) delete runway;
        for (Parking* parking : parkings) delete parking;
        delete procedures.load();
    }

    // Alone or in a storage block (see object_storage.h); placement stays for the cache's arena.
    static void* operator new(size_t size) { return ObjectStorage::NewAlone(size); }
    static void operator delete(void* object) { ObjectStorage::Release(object); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    std::vector<Runway*> runways;    ///< owned
    std::vector<Parking*> parkings;  ///< owned
    /// Null until a procedure load finished; set once, owned. Written by the loading thread.
    std::atomic<Procedures*> procedures{nullptr};
    /// Magnetic variation in degrees as the scenery stores it.
    float sceneryValue = 0.0f;
};

inline Airport* AsAirport(NavObject* object) {
    return object && object->objectClass == NavObjectClass::kAirport ? static_cast<Airport*>(object) : nullptr;
}
