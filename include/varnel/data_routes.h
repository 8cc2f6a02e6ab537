// The flight plans as other plug-ins see them: the route image and the request record of
// data block 7, which KOV fills with copies of its modified and active routes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnel/route_leg.h"
#include "varnel/terminal_selection.h"

/// The public part of a route. Pointers lead into KOV's navigation database and stay valid
/// while KOV is loaded.
struct RouteImage {
    TerminalSelection departure;  ///< origin airport and its selections
    TerminalSelection arrival;    ///< destination airport and its selections
    std::string flightNumber;     ///< at most 8 characters
    std::string companyRoute;     ///< name shown in the CO ROUTE field
    /// 0 not activated; 1 activated, waiting for EXEC; 2 executed (active).
    uint32_t status = 0;
    /// The display legs: the origin runway (or airport), then every leg with a located fix.
    std::vector<RouteLeg> legs;
    /// Index into legs of the active leg; 0 after EXEC.
    uint32_t activeLegIndex = 0;
};

enum RouteStatus : uint32_t {
    kRouteNotActivated = 0,
    kRouteActivated = 1,
    kRouteExecuted = 2,
};

/// Block 7 request: the caller owns both images; KOV copies into them and sets result to 1.
struct DataRoutes {
    uint32_t result = 0;
    RouteImage* modified = nullptr;
    RouteImage* active = nullptr;
};
