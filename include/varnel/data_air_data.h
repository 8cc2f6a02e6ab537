// Block 48: wind, total air temperature and the weather text at the aircraft (provided by ZEL).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct DataAirData {
    uint8_t valid = 0;                 ///< 1 once the block holds data
    float windSpeed = 0.0f;            ///< knots
    float windDirection = 0.0f;        ///< degrees
    float totalAirTemperature = 0.0f;  ///< degrees Celsius
    /// Last weather observation for the aircraft position; empty if none.
    std::string weatherText;
    /// Held by ZEL while it replaces weatherText; readers on other threads copy the text under it.
    std::mutex* textLock = nullptr;
};
