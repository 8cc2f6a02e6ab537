// Base of every navigation database object (navaids, waypoints, airports, runways, parking
// spots, procedure points). The layout is shared by KOV, Gleanix and TAV through this header.
#pragma once

#include <cstdint>
#include <string>

/// Kind code shown by the pages; values 12 and up display as "Max".
enum NavObjectType : uint32_t {
    kNavNone = 0,
    kNavVOR = 1,
    kNavVORTAC = 2,
    kNavTACAN = 3,
    kNavVORDME = 4,
    kNavNDB = 5,
    kNavNDBDME = 6,
    kNavDME = 7,
    kNavILS = 8,
    kNavAirport = 9,
    kNavWaypoint = 10,
    kNavRunway = 11,
    kNavParking = 12,
    kNavUnknownNavaid = 13,
};

/// Which class an object is. Tested instead of RTTI, which is unreliable between libraries
/// built with hidden visibility.
enum class NavObjectClass : uint32_t {
    kWaypoint,
    kNavaid,
    kAirport,
    kRunway,
    kParking,
    kAdditionalPoint,
};

/// "VOR", "APT", ... for a kind code; "Max" for 12 and above.
inline const char* NavObjectTypeName(uint32_t type) {
    static const char* const names[] = {"None", "VOR", "VORTAC", "TACAN", "VORDME", "NDB",
                                        "NDBDME", "DME", "ILS", "APT", "WPT", "RWY"};
    return type < 12 ? names[type] : "Max";
}

class NavObject {
public:
    NavObject(const NavObject&) = delete;
    NavObject& operator=(const NavObject&) = delete;
    virtual ~NavObject() = default;

    /// Identifier; empty when unset.
    std::string ident;
    /// Long name (at most 254 characters); empty stands for "no name".
    std::string name;
    double latitude = 0.0;   ///< degrees, north positive
    double longitude = 0.0;  ///< degrees, east positive
    float elevation = 0.0f;  ///< feet
    uint32_t type = kNavNone;
    /// Length of the database's object list when the object was added.
    uint32_t index = 0;
    /// Fixed by the constructor of each subclass.
    const NavObjectClass objectClass;

protected:
    explicit NavObject(NavObjectClass cls) : objectClass(cls) {}
};
