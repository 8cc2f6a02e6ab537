// Terrain shaped from the airports the host knows: their elevations spread between them give the
// land's general height (low along the coast, rising inland), hills grow with that height, land
// that low is sea, each field is level at its elevation, and the ground within reach of any
// field stays under half a 3-degree approach path so every runway's final is clear.
#include "simhost/terrain.h"

#include <algorithm>
#include <cmath>

#include "shared/geo/great_circle.h"

namespace SimHost {

namespace {

constexpr double kFlatRadiusNm = 1.8;       // fully level around a field
constexpr double kBlendRadiusNm = 4.8;      // blended back to the land by here
constexpr double kSeaBelowFt = 30.0;        // general height this low is water
constexpr double kClearFtPerNm = 150.0;     // a 3-degree path climbs 318 ft per NM
constexpr double kDefaultLandFt = 600.0;    // far from any airport: rolling land
constexpr double kDefaultLandRangeNm = 60.0;
constexpr double kFieldInfluenceNm = 200.0;

/// A smooth pattern between -1 and 1.
double Hills(double lat, double lon) {
    return 0.55 * std::sin(lat * 31.0 + 0.4) * std::cos(lon * 23.0 - 0.2) + 0.3 * std::sin(lat * 110.0 + lon * 70.0) +
           0.15 * std::cos(lat * 290.0 - lon * 230.0);
}

}  // namespace

void Terrain::SetAirports(const std::vector<Airport>& airports) {
    fields.clear();
    for (const Airport& a : airports) fields.push_back({a.latitudeDeg, a.longitudeDeg, a.elevationFt});
}

double Terrain::ElevationFt(double lat, double lon) const {
    // General height: the fields' elevations weighted by the inverse fourth power of distance, so
    // the nearest fields decide it.
    double cap = 1e9;
    double nearestField = -1.0, nearestWeight = 0.0;
    // Far from every field the land keeps a default height.
    double weightSum = 1.0 / std::pow(kDefaultLandRangeNm, 4.0), heightSum = weightSum * kDefaultLandFt;
    for (const Field& f : fields) {
        double d = Geo::FlatDistanceNm(f.latitudeDeg, f.longitudeDeg, lat, lon);
        if (d > kFieldInfluenceNm) continue;
        double w = 1.0 / std::max(d * d * d * d, 1e-4);
        weightSum += w;
        heightSum += w * f.elevationFt;
        cap = std::min(cap, f.elevationFt + kClearFtPerNm * std::max(0.0, d - kFlatRadiusNm));
        if (d < kBlendRadiusNm) {
            double blend = d <= kFlatRadiusNm ? 1.0 : 1.0 - (d - kFlatRadiusNm) / (kBlendRadiusNm - kFlatRadiusNm);
            if (blend > nearestWeight) {
                nearestWeight = blend;
                nearestField = f.elevationFt;
            }
        }
    }
    double general = heightSum / weightSum;
    double land = general < kSeaBelowFt ? 0.0 : general * (1.0 + 0.6 * Hills(lat, lon));
    land = std::clamp(land, 0.0, cap);
    if (nearestField < 0.0) return land;
    // Smoothstep keeps the slope continuous at both radii.
    double s = nearestWeight * nearestWeight * (3.0 - 2.0 * nearestWeight);
    return std::max(0.0, nearestField * s + land * (1.0 - s));
}

}  // namespace SimHost
