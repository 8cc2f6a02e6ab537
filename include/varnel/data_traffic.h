// Block 42: the traffic advisory picture WELM publishes each step, one target record per entry
// of the simulator's traffic list, in list order. A record's class history belongs to the
// aircraft (its object id), not to its place in the list.
#pragma once

#include <cstdint>

enum ThreatClass : int32_t {
    kThreatOther = 0,
    kThreatProximate = 1,
    kThreatTrafficAdvisory = 2,
    kThreatResolutionAdvisory = 3,
};

/// A record whose longitude, latitude or altitude is not a finite number (or lies outside the
/// earth's ranges) came from a broken list entry: it is class 0 and readers draw nothing for it.
struct TrafficTarget {
    double longitude = 0.0;      ///< degrees
    double latitude = 0.0;       ///< degrees
    float altitude = 0.0f;       ///< feet above sea level (true altitude)
    float verticalSpeed = 0.0f;  ///< feet per second
    uint8_t onGround = 0;
    int32_t previousClass = kThreatOther;  ///< this aircraft's class as this step leaves it
    float targetRate = 0.0f;  ///< feet per minute chosen when this aircraft entered class 3
    int32_t threatClass = kThreatOther;
    uint32_t objectId = 0;    ///< the simulator's id of the aircraft
};

/// Written on the simulation thread; the navigation display reads it without a lock.
struct DataTraffic {
    static constexpr int kMaxTargets = 2000;
    uint8_t valid = 0;               ///< 1 when this step's traffic query succeeded
    uint8_t resolutionAdvisory = 0;  ///< 1 when an aircraft was found class 3 in this step
    uint8_t trafficAdvisory = 0;     ///< 1 when an aircraft was found class 2 in this step
    float advisoryRate = 0.0f;       ///< last climb rate worked out for a resolution advisory, ft/min
    int32_t count = 0;               ///< target records in use
    TrafficTarget targets[kMaxTargets];
};
