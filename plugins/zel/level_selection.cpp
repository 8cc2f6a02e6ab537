// Level selection by range.
#include "plugins/zel/level_selection.h"

#include <cstddef>

namespace Zel {

// A level is skipped when half the haversine length of its box's corner-to-corner diagonal is
// below the range. Of the rest, the smallest extent wins; if every level is skipped, level 0 is
// returned.
int SelectLevel(const std::vector<float>& extents, double latitudeDeg, double longitudeDeg, double rangeNm) {
    int chosen = -1;
    for (size_t i = 0; i < extents.size(); ++i) {
        double h = extents[i] / 2.0;
        double halfDiagonal =
            HaversineNm(latitudeDeg - h, longitudeDeg - h, latitudeDeg + h, longitudeDeg + h) / 2.0;
        if (halfDiagonal < rangeNm) continue;
        // Extents are compared directly, so the choice does not depend on the levels' order.
        if (chosen < 0 || extents[i] < extents[static_cast<size_t>(chosen)]) chosen = static_cast<int>(i);
    }
    return chosen < 0 ? 0 : chosen;
}

}  // namespace Zel
