// Block 3: the flight's identification and whether the simulation runs (provided by ZEL).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct DataFlightIdent {
    uint8_t valid = 0;            ///< 1 once the block holds data
    std::string atcId;            ///< registration
    std::string atcAirline;
    int32_t flightNumber = 0;     ///< the digits at the start of the flight number text, 0 if none
    uint8_t simulationRunning = 0;
    uint8_t simulationPaused = 0;
    /// Held by ZEL while it replaces a text; readers on other threads hold it while they copy one.
    std::mutex* textLock = nullptr;
};
