// Ground elevation everywhere, shaped from the known airports: sea along a low coast, hills
// inland, each field level at its elevation and every approach clear. Ground requests and the
// aircraft read the same values.
#pragma once

#include <vector>

#include "simhost/nav_data.h"

namespace SimHost {

class Terrain {
public:
    /// Airports whose surroundings are flattened to their elevation.
    void SetAirports(const std::vector<Airport>& airports);
    /// Elevation in feet above sea level, never below 0 (sea).
    double ElevationFt(double latitudeDeg, double longitudeDeg) const;

private:
    struct Field {
        double latitudeDeg, longitudeDeg, elevationFt;
    };
    std::vector<Field> fields;
};

}  // namespace SimHost
