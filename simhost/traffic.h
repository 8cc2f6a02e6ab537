// Other aircraft around the user: a deterministic crowd whose size follows the density setting.
// Airborne ones fly straight legs and respawn near the user when they drift far away; ground
// ones taxi about the airport nearest the user when they were created and stay there.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "simhost/nav_data.h"

namespace SimHost {

struct TrafficAircraft {
    uint32_t objectId = 0;
    double latitudeDeg = 0.0, longitudeDeg = 0.0;
    double altitudeFt = 0.0;
    double headingTrueDeg = 0.0;
    double groundSpeedKt = 0.0;
    double verticalSpeedFps = 0.0;
    bool onGround = false;
    /// Ground traffic taxis about the airport it was created on.
    double homeLatitudeDeg = 0.0, homeLongitudeDeg = 0.0;
};

class Traffic {
public:
    explicit Traffic(uint32_t seed);

    /// The airports ground traffic is created on; without them, on the ground under the user.
    void SetAirports(const std::vector<Airport>& known) { airports = known; }
    /// Percentages 0..100 (air a, air b, ground c, ground d, ground e) and the airport level 0..5.
    void SetDensity(const uint32_t percent[5], uint32_t airportLevel);
    const uint32_t* Density() const { return density; }
    uint32_t AirportLevel() const { return airportLevel; }

    /// Moves every aircraft by dt seconds and keeps the crowd near the user at the set size.
    void Step(double dt, double userLatDeg, double userLonDeg, double groundFt);
    const std::vector<TrafficAircraft>& Aircraft() const { return aircraft; }

    /// How many aircraft the density asks for.
    size_t WantedAirborne() const;
    size_t WantedOnGround() const;

private:
    TrafficAircraft Spawn(bool onGround, double userLatDeg, double userLonDeg, double groundFt);

    std::mt19937 random;
    uint32_t density[5] = {0, 0, 0, 0, 0};
    uint32_t airportLevel = 0;
    uint32_t nextObjectId = 100;
    std::vector<TrafficAircraft> aircraft;
    std::vector<Airport> airports;
};

}  // namespace SimHost
