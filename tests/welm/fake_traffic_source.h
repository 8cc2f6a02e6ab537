// What the stand-in traffic source plug-in serves: the own aircraft's blocks 2, 6, 37, 38 and 43
// and the traffic list of query 62, all held in one record the test owns and hands over by SetData.
#pragma once

#include <cstdint>

#include "varnel/data_altitude.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_position.h"
#include "varnel/data_world_queries.h"

namespace WelmTest {

struct TrafficScenario {
    /// The private write id that hands the source a pointer to the test's scenario.
    static constexpr int32_t kUseScenario = 1000;

    DataFlightManagement management;  ///< own latitude and longitude
    DataAltitude altitude;            ///< own true (and indicated) altitude
    DataVerticalSpeed verticalSpeed;  ///< own climb rate, ft/min
    DataRadioAltitude radioAltitude{1, 10000.0f};  ///< cruising: nothing inhibited
    DataPosition position;            ///< own on-ground flag
    bool ownBlocks = true;   ///< blocks 2, 6, 37, 38 and 43 answer false when cleared
    bool connected = true;   ///< query 62 answers false when cleared
    uint8_t listValid = 1;   ///< result of query 62; the list is copied only when 1
    int32_t queries = 0;     ///< query 62 calls answered
    TrafficList list;
};

}  // namespace WelmTest
