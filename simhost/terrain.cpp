// A smooth relief from a few sine waves, rising inland, with the land around airports levelled.
#include "terrain.h"

#include <algorithm>
#include <cmath>

namespace SimHost {

namespace {

constexpr double kFlatRadiusDeg = 0.03;    // about 1.8 NM fully level around a field
constexpr double kBlendRadiusDeg = 0.08;   // blended back to the relief by about 4.8 NM

double Relief(double lat, double lon) {
    double hills = 600.0 + 450.0 * std::sin(lat * 3.1 + 0.4) * std::cos(lon * 2.3 - 0.2) +
                   180.0 * std::sin(lat * 11.0 + lon * 7.0) + 60.0 * std::cos(lat * 29.0 - lon * 23.0);
    return std::max(0.0, hills);
}

}  // namespace

void Terrain::SetAirports(const std::vector<Airport>& airports) {
    fields.clear();
    for (const Airport& a : airports) fields.push_back({a.latitudeDeg, a.longitudeDeg, a.elevationFt});
}

double Terrain::ElevationFt(double lat, double lon) const {
    double relief = Relief(lat, lon);
    double best = -1.0, weight = 0.0;
    for (const Field& f : fields) {
        double dLat = lat - f.latitudeDeg;
        double dLon = (lon - f.longitudeDeg) * std::cos(f.latitudeDeg * 3.14159265358979 / 180.0);
        double d = std::sqrt(dLat * dLat + dLon * dLon);
        if (d >= kBlendRadiusDeg) continue;
        double w = d <= kFlatRadiusDeg ? 1.0 : 1.0 - (d - kFlatRadiusDeg) / (kBlendRadiusDeg - kFlatRadiusDeg);
        if (w > weight) {
            weight = w;
            best = f.elevationFt;
        }
    }
    if (best < 0) return relief;
    // Smoothstep keeps the slope continuous at both radii.
    double s = weight * weight * (3.0 - 2.0 * weight);
    return std::max(0.0, best * s + relief * (1.0 - s));
}

}  // namespace SimHost
