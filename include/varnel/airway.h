// An airway: a name and its segments between database objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NavObject;

struct AirwaySegment {
    NavObject* from = nullptr;  ///< not owned
    NavObject* to = nullptr;    ///< not owned
    /// Last three fields of the text record, carried through the cache. value1 is the direction
    /// the route may follow the segment in (the kAirway… values below); the others are not used.
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
};

/// value1 of a segment: flown both ways, only in the stored order, or only against it.
constexpr int32_t kAirwayBothWays = 0;
constexpr int32_t kAirwayStoredOrderOnly = 1;
constexpr int32_t kAirwayAgainstStoredOrderOnly = 2;

struct Airway {
    Airway() = default;
    Airway(const Airway&) = delete;
    Airway& operator=(const Airway&) = delete;
    ~Airway() {
        for (AirwaySegment* segment : segments) delete segment;
    }

    std::string name;  ///< at most 254 characters
    std::vector<AirwaySegment*> segments;  ///< owned
};
