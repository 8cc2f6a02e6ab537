// An airway: a name and its segments between database objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NavObject;

struct AirwaySegment {
    NavObject* from = nullptr;  ///< not owned
    NavObject* to = nullptr;    ///< not owned
    /// Last three fields of the text record, carried through the cache uninterpreted.
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
};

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
