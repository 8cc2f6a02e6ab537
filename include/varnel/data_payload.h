// Block 54: payload stations and weights, pounds (provided by ZEL; it has no valid byte).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

constexpr int kPayloadStations = 16;

struct DataPayload {
    int32_t stationCount = 0;
    std::string stationName[kPayloadStations];
    float stationWeight[kPayloadStations] = {};  ///< pounds
    float maxGrossWeight = 0.0f;
    float totalWeight = 0.0f;
    float emptyWeight = 0.0f;
    /// Held by ZEL while it replaces a text; readers on other threads hold it while they copy one.
    std::mutex* textLock = nullptr;
};
