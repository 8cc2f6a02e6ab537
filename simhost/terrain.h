// Ground elevation everywhere: a smooth built-in relief, flattened to the field elevation around
// every known airport so runways are level. Ground requests and the aircraft read the same values.
#pragma once

#include <vector>

#include "nav_data.h"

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
