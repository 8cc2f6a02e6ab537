// Block 57: the two GPS receivers' positions and UTC time (provided by ZEL).
#pragma once

#include <cstdint>

struct GpsPositionRecord {
    double latitude = 0.0;   ///< degrees
    double longitude = 0.0;  ///< degrees
    uint8_t timeValid = 0;
    int32_t utcDay = 0;      ///< 1 to 31
    int32_t utcMonth = 0;    ///< 1 to 12
    int32_t utcHour = 0;
    int32_t utcMinute = 0;
    int32_t utcSecond = 0;
};

struct DataGpsPosition {
    uint8_t valid = 0;  ///< 1 once the block holds data
    GpsPositionRecord left;
    GpsPositionRecord right;
};
