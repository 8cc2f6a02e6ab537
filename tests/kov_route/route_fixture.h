// A small in-memory navigation world for route tests, laid out on a grid so that courses and
// distances can be worked out by hand, and a helper that builds a route from a line such as
// "KJFK 04L DCT DPK J1 HFD KEWR 22L".
#pragma once

#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/route/route.h"

namespace RouteFixture {

/// Grid (degrees): KJFK 40N 73W with runways 04L and 22R; DPK 40.5N, MERIT 41N, HFD 41.5N on 73W;
/// SAX 41.5N 74W; BRIGS 40.5N 72W; KEWR 42N 73W with runway 22L. Airways: J1 DPK-MERIT-HFD,
/// V2 HFD-SAX, J9 twice (the first elsewhere, the second DPK-MERIT-HFD), J7 and J8 as J1 but
/// one-way (J7 in stored order only, J8 against it only), J5 two chains DPK-MERIT and HFD-SAX
/// under one record. KJFK has SID DPK1 (runway
/// 04L) with transition BRIGS; KEWR has STAR MERIT2 with transition SAX and approach I22L with transition
/// HFD.
class World {
public:
    World();
    NavigationDatabaseImpl db{"", "", nullptr};

    /// The one fix of that ident (airport first), or null.
    NavObject* Fix(const char* ident);
    Airport* AirportOf(const char* ident) { return db.FindAirport(ident); }
    Procedure* Sid(const char* name, const char* transition = nullptr);
    Procedure* Star(const char* name, const char* transition = nullptr);
    Procedure* Approach(const char* name, const char* transition = nullptr);

    /// "ORIGIN [RUNWAY] (VIA TO)* [DESTINATION [RUNWAY]]" where VIA "DCT" is a DIRECT entry.
    /// The last one or two words are the destination when they name an airport (and its runway).
    void Build(Route* route, const std::string& line);

private:
    NavObject* AddFix(NavObject* object, const char* ident, double lat, double lon, float elevationFt = 0.0f);
};

/// Idents of the legs, "-" for a null fix, joined by spaces.
std::string Idents(const std::vector<RouteLeg>& legs);
/// Each entry as "VIA>TO" (DCT for DIRECT, "|" for a discontinuity marker, "*" appended when
/// discontinuityBefore is set), joined by spaces.
std::string Entries(const std::vector<RouteEntry>& entries);

}  // namespace RouteFixture
