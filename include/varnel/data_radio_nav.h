// Blocks 47, 56 and 60: the navigation and ADF receivers and the transponder (provided by ZEL).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

/// Receiver 2 comes before receiver 1 in every pair. Its valid byte is not cleared when the link
/// goes down.
struct DataRadioNav {
    uint8_t valid = 0;
    float adfFrequency2 = 0.0f;  ///< MHz
    float adfFrequency1 = 0.0f;
    float adfBearing2 = 0.0f;    ///< degrees, relative
    float adfBearing1 = 0.0f;
    float vorBearing2 = 0.0f;    ///< degrees, relative
    float vorBearing1 = 0.0f;
    float dmeDistance2 = 0.0f;   ///< nautical miles, never negative
    float dmeDistance1 = 0.0f;
    float navFrequency2 = 0.0f;  ///< MHz
    float navFrequency1 = 0.0f;
};

/// Navigation receiver 1.
struct DataNavReceiver {
    uint8_t valid = 0;
    uint8_t hasNav = 0;
    float cdi = 0.0f;  ///< -1 to 1, positive: the course lies to the right
    float gsi = 0.0f;  ///< -1 to 1, positive: fly up
    float dme = 0.0f;  ///< nautical miles
    std::string ident;
    float localizerCourse = 0.0f;      ///< degrees
    float localizerCourseCopy = 0.0f;  ///< the same value
    uint8_t outerMarker = 0;
    uint8_t middleMarker = 0;
    uint8_t innerMarker = 0;
    float toFrom = 0.0f;  ///< the simulator's enumeration: 0 off, 1 to, 2 from
    uint8_t hasGlideSlope = 0;
    uint8_t hasLocalizer = 0;
    /// Held by ZEL while it replaces a text; readers on other threads hold it while they copy one.
    std::mutex* textLock = nullptr;
};

struct DataTransponder {
    uint8_t valid = 0;
    int32_t transponderCode = 0;  ///< the code's BCO16 value as a number
};
