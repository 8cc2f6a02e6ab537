// The sample region's navaids and waypoints read by the text loader into an in-memory database,
// with the few objects the region lacks: a navaid of one letter, one of five letters that no
// waypoint shares, and the KJFK airport. A second, supplemental database holds the pilot's own
// HOMER waypoint and HM navaid.
#pragma once

#include "plugins/kov/navdata/navigation_database_impl.h"

namespace pex_test {

class SampleNavWorld {
public:
    SampleNavWorld();
    NavigationDatabaseImpl db{"", "", nullptr};
    SupplementalDatabase supplemental;
};

}  // namespace pex_test
