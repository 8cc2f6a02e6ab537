// Block 6: the flight-management state KOV publishes (phase, speeds, position, flight time,
// the navigation database, the performance records).
#pragma once

#include <cstdint>

#include "varnel/data_performance.h"

class NavigationDatabase;

enum FlightPhase : int32_t {
    kPhaseNone = 0,
    kPhaseStarted = 1,  ///< after start-up
    kPhaseGround = 2,   ///< on the ground
    kPhaseAirborneFlapsUp = 4,  ///< in the air with the leading edge below full
};

/// Read without a lock by other plug-ins; KOV writes it on the simulation thread only after
/// its start-up has finished (block 6 answers false before).
struct DataFlightManagement {
    uint8_t valid = 0;      ///< 1 once start-up has finished
    int32_t phase = kPhaseNone;
    int32_t speedV1 = -1;   ///< knots; -1 when not set
    int32_t speedVR = -1;   ///< knots; -1 when not set
    int32_t speedV2 = -1;   ///< knots; -1 when not set
    float speedVref = -1.0f;     ///< knots; -1 when not set
    float landingFlaps = -1.0f;  ///< flap setting for speedVref; -1 when not set
    float flapSpeeds[7] = {};    ///< flap manoeuvre speeds, knots
    uint8_t flapSpeedsValid = 0;  ///< 1 when flapSpeeds is set
    double latitude = 0.0;        ///< aircraft latitude, degrees
    double longitude = 0.0;       ///< aircraft longitude, degrees
    float referenceElevation = 0.0f;  ///< feet; nearer of the active route's origin and destination
    float flightTime = 0.0f;          ///< seconds since lift-off
    float transitionAltitude = 18000.0f;  ///< feet
    NavigationDatabase* navDatabase = nullptr;  ///< null until loaded
    PerfInitRecord perfModified;  ///< what the pages edit
    PerfInitRecord perfActive;    ///< copied from perfModified by EXEC on PERF INIT
    TakeoffRecord takeoff;
};
