// Level selection by range.
#include "plugins/zel/level_selection.h"

#include <cmath>

namespace Zel {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

}  // namespace

double HaversineNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    double dLat = Radians(lat2Deg - lat1Deg);
    double dLon = Radians(lon2Deg - lon1Deg);
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(Radians(lat1Deg)) * std::cos(Radians(lat2Deg)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    a = std::fmin(1.0, std::fmax(0.0, a));
    return 2.0 * kEarthRadiusNm * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

int SelectLevel(const std::vector<float>& extents, double latitudeDeg, double longitudeDeg, double rangeNm) {
    int chosen = -1;
    for (size_t i = 0; i < extents.size(); ++i) {
        double h = extents[i] / 2.0;
        double halfDiagonal =
            HaversineNm(latitudeDeg - h, longitudeDeg - h, latitudeDeg + h, longitudeDeg + h) / 2.0;
        if (halfDiagonal < rangeNm) continue;
        if (chosen < 0 || extents[i] < extents[static_cast<size_t>(chosen)]) chosen = static_cast<int>(i);
    }
    return chosen < 0 ? 0 : chosen;
}

}  // namespace Zel
