// The aircraft model data of the performance tables. Only what the IDENT page shows so far.
#pragma once

#include <cstdint>
#include <string>

struct PerformanceDatabase {
    std::string modelText = "VR-2";
    int32_t engineRating = 27;  ///< thousands of pounds of thrust
};
