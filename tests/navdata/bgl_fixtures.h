// Scenery fixtures for the reader tests: small airports written by the BGL writer.
#pragma once

#include <string>

#include "tools/bgl_writer/bgl_writer.h"

namespace BglFixtures {

/// A runway pair with a start at each end, centred at the position, heading true.
inline void AddRunway(Bgl::AirportRecord* airport, uint8_t number, uint8_t side, uint8_t otherSide, double lat,
                      double lon, float heading, float lengthM, const std::string& primaryIls = "",
                      const std::string& secondaryIls = "") {
    // The far end is numbered 18 away: 4 gives 22, 9 gives 27, 27 gives 9, and 18 gives 36.
    Bgl::RunwayRecord runway;
    runway.primaryNumber = number;
    runway.primaryDesignator = side;
    runway.secondaryNumber = static_cast<uint8_t>(number > 18 ? number - 18 : number + 18);
    runway.secondaryDesignator = otherSide;
    runway.primaryIls = primaryIls;
    runway.secondaryIls = secondaryIls;
    runway.latitude = lat;
    runway.longitude = lon;
    runway.headingDeg = heading;
    runway.lengthM = lengthM;
    airport->runways.push_back(runway);
    // Both starts sit at the runway's centre position, not at its ends; the second faces heading
    // plus 180 with no wrap, so 92.5 gives 272.5.
    for (int end = 0; end < 2; ++end) {
        Bgl::StartRecord start;
        start.number = end == 0 ? runway.primaryNumber : runway.secondaryNumber;
        start.designator = end == 0 ? side : otherSide;
        start.latitude = lat;
        start.longitude = lon;
        start.headingDeg = end == 0 ? heading : heading + 180.0f;
        airport->starts.push_back(start);
    }
}

// Fixed values the reader tests check against: ident "KTST" gives name "KTST Field", 100 m
// altitude and variation -13.
inline Bgl::AirportRecord Airport(const std::string& ident, double lat = 40.0, double lon = -73.0) {
    Bgl::AirportRecord airport;
    airport.ident = ident;
    airport.name = ident + " Field";
    airport.latitude = lat;
    airport.longitude = lon;
    airport.altitudeM = 100.0f;
    airport.magneticVariation = -13.0f;
    return airport;
}

// Every spot shares one position, heading and radius, so tests can check those fields alike on
// every spot.
inline Bgl::ParkingSpot Spot(uint8_t nameCode, uint16_t number, uint8_t typeCode = 9, uint8_t pushback = 0) {
    Bgl::ParkingSpot spot;
    spot.nameCode = nameCode;
    spot.number = number;
    spot.typeCode = typeCode;
    spot.pushback = pushback;
    spot.latitude = 40.001;
    spot.longitude = -73.001;
    spot.headingDeg = 270.0f;
    spot.radiusM = 36.0f;
    return spot;
}

}  // namespace BglFixtures
