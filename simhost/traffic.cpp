// The traffic crowd: sizes from the density setting, positions from a seeded generator, so the
// same seed and the same requests give the same traffic.
#include "simhost/traffic.h"

#include <algorithm>
#include <cmath>

#include "shared/geo/great_circle.h"

namespace SimHost {

namespace {

// Crowd sizes at full density. The airborne count uses the first two density entries and the
// ground count uses the next two.
constexpr size_t kMaxAirborne = 24;
constexpr size_t kMaxOnGround = 12;
constexpr double kRespawnDistanceNm = 60.0;
constexpr double kGroundAirportRangeNm = 30.0;  // ground traffic on airports this near the user
constexpr double kTaxiRadiusNm = 0.8;           // how far from its airport's centre it taxis
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Starts with 30 percent on all five entries and airport level 2. That gives 7 airborne (24 × 60 /
// 200 = 7.2) and 4 on the ground (12 × 60 / 200 = 3.6, rounded).
Traffic::Traffic(uint32_t seed) : random(seed) {
    const uint32_t start[5] = {30, 30, 30, 30, 30};
    SetDensity(start, 2);
}

void Traffic::SetDensity(const uint32_t percent[5], uint32_t level) {
    // Values above range are clamped to 100 percent and level 5.
    for (int i = 0; i < 5; ++i) density[i] = std::min<uint32_t>(percent[i], 100);
    airportLevel = std::min<uint32_t>(level, 5);
}

size_t Traffic::WantedAirborne() const {
    return static_cast<size_t>(std::lround(kMaxAirborne * (density[0] + density[1]) / 200.0));
}

size_t Traffic::WantedOnGround() const {
    return static_cast<size_t>(std::lround(kMaxOnGround * (density[2] + density[3]) / 200.0));
}

TrafficAircraft Traffic::Spawn(bool onGround, double userLat, double userLon, double groundFt) {
    // Draws come from the shared generator in a fixed order. Changing the order or the number of
    // draws changes every aircraft produced for a given seed.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    TrafficAircraft t;
    t.objectId = nextObjectId++;
    double centreLat = userLat, centreLon = userLon;
    if (onGround) {
        const Airport* home = nullptr;
        // Ground traffic picks the airport nearest the user within 30 NM. With none in range, it
        // is placed around the user at the ground height passed in.
        double nearest = kGroundAirportRangeNm;
        for (const Airport& a : airports) {
            double d = Geo::FlatDistanceNm(userLat, userLon, a.latitudeDeg, a.longitudeDeg);
            if (d < nearest) {
                nearest = d;
                home = &a;
            }
        }
        if (home != nullptr) {
            centreLat = home->latitudeDeg;
            centreLon = home->longitudeDeg;
            groundFt = home->elevationFt;
        }
    }
    // Ground aircraft start within 0.8 NM of their centre; airborne ones start 3 to 40 NM from the
    // user.
    double range = onGround ? kTaxiRadiusNm * unit(random) : 3.0 + 37.0 * unit(random);
    double bearing = 2 * kPi * unit(random);
    // One NM is taken as 1/60 degree of latitude, and the longitude offset is widened by
    // 1/cos(latitude).
    t.latitudeDeg = centreLat + range / 60.0 * std::cos(bearing);
    t.longitudeDeg = centreLon + range / 60.0 * std::sin(bearing) / std::cos(centreLat * kPi / 180.0);
    t.homeLatitudeDeg = centreLat;
    t.homeLongitudeDeg = centreLon;
    t.headingTrueDeg = 360.0 * unit(random);
    t.onGround = onGround;
    if (onGround) {
        t.altitudeFt = groundFt;
        t.groundSpeedKt = 8.0 + 12.0 * unit(random);
    } else {
        // Altitudes come in whole thousands: 2000 to 29000 ft above the ground height passed in.
        t.altitudeFt = groundFt + 2000.0 + 1000.0 * std::floor(28.0 * unit(random));
        t.groundSpeedKt = 180.0 + 270.0 * unit(random);
        double climb = unit(random);
        // A quarter climb at 25 ft/s, a quarter descend at 20 ft/s and the rest fly level.
        t.verticalSpeedFps = climb < 0.25 ? 25.0 : (climb < 0.5 ? -20.0 : 0.0);
    }
    return t;
}

void Traffic::Step(double dt, double userLat, double userLon, double groundFt) {
    for (TrafficAircraft& t : aircraft) {
        double distanceNm = t.groundSpeedKt * dt / 3600.0;
        double h = t.headingTrueDeg * kPi / 180.0;
        t.latitudeDeg += distanceNm / 60.0 * std::cos(h);
        t.longitudeDeg += distanceNm / 60.0 * std::sin(h) / std::cos(t.latitudeDeg * kPi / 180.0);
        if (!t.onGround) {
            t.altitudeFt += t.verticalSpeedFps * dt;
            // Passing 39000 ft, or dropping under 1500 ft above the user's ground height, sets
            // vertical speed to zero. Nothing here gives it a new one, so the aircraft stays level
            // from then on.
            if (t.altitudeFt > 39000.0 || t.altitudeFt < groundFt + 1500.0) t.verticalSpeedFps = 0.0;
        } else if (Geo::FlatDistanceNm(t.homeLatitudeDeg, t.homeLongitudeDeg, t.latitudeDeg, t.longitudeDeg) > kTaxiRadiusNm) {
            // Taxi back toward the middle of the airport.
            double north = (t.homeLatitudeDeg - t.latitudeDeg) * 60.0;
            double east = (t.homeLongitudeDeg - t.longitudeDeg) * 60.0 * std::cos(t.latitudeDeg * kPi / 180.0);
            // atan2(east, north) gives a bearing measured clockwise from north, which is then
            // wrapped into 0..360.
            t.headingTrueDeg = std::fmod(std::atan2(east, north) * 180.0 / kPi + 360.0, 360.0);
        }
    }
    // Far-away aircraft leave; the crowd is refilled to the wanted size around the user. Ground
    // traffic leaves only when its airport is out of range.
    aircraft.erase(std::remove_if(aircraft.begin(), aircraft.end(),
                                  [&](const TrafficAircraft& t) {
                                      // Ground traffic is judged by its home airport, not its own
                                      // position: it leaves once home is more than 30.8 NM from
                                      // the user. Airborne traffic leaves beyond 60 NM.
                                      return t.onGround ? Geo::FlatDistanceNm(userLat, userLon, t.homeLatitudeDeg, t.homeLongitudeDeg) >
                                                              kGroundAirportRangeNm + kTaxiRadiusNm
                                                        : Geo::FlatDistanceNm(userLat, userLon, t.latitudeDeg, t.longitudeDeg) >
                                                              kRespawnDistanceNm;
                                  }),
                   aircraft.end());
    size_t airborne = 0, ground = 0;
    for (const TrafficAircraft& t : aircraft) (t.onGround ? ground : airborne)++;
    size_t wantAir = WantedAirborne(), wantGround = WantedOnGround();
    // When density is lowered, surplus aircraft are removed one at a time, scanning from the end
    // of the list. The most recently added aircraft of the over-full kind go first.
    while (airborne > wantAir || ground > wantGround) {
        for (size_t i = aircraft.size(); i-- > 0;) {
            bool g = aircraft[i].onGround;
            if ((g && ground > wantGround) || (!g && airborne > wantAir)) {
                aircraft.erase(aircraft.begin() + static_cast<std::ptrdiff_t>(i));
                (g ? ground : airborne)--;
                break;
            }
        }
    }
    // Missing airborne aircraft are spawned around the user within this same call.
    for (; airborne < wantAir; ++airborne) aircraft.push_back(Spawn(false, userLat, userLon, groundFt));
    // With airports known, ground traffic only where one is in range.
    bool airportNear = airports.empty();
    for (const Airport& a : airports) {
        airportNear = airportNear || Geo::FlatDistanceNm(userLat, userLon, a.latitudeDeg, a.longitudeDeg) < kGroundAirportRangeNm;
    }
    for (; airportNear && ground < wantGround; ++ground) aircraft.push_back(Spawn(true, userLat, userLon, groundFt));
}

}  // namespace SimHost
