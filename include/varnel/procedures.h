// Terminal procedures of one airport (departures, arrivals, approaches) with their legs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "varnel/altitude_restriction.h"
#include "varnel/nav_object.h"

enum ProcedureLegType : int32_t {
    kLegNormal = 0,
    kLegVectors = 1,
    kLegRunway = 2,
    kLegConstHdgtoAlt = 3,
    kLegHold = 4,
    kLegIntc = 5,
    kLegPBD = 6,
    kLegDmeIntc = 7,
    kLegVorRadialIntc = 8,
    kLegUnknown = 9,
};

struct ProcedureLeg {
    /// The fix: a database object, a runway of the airport, or an AdditionalPoint. Not owned.
    NavObject* point = nullptr;
    int32_t legType = kLegUnknown;
    float speed = 0.0f;               ///< knots
    float altitude = 0.0f;            ///< feet
    int32_t altitudeConstraint = 0;   ///< feet
    int32_t altitudeRestriction = 3;  ///< ProcedureAltitudeRestriction
    int32_t flyType = 2;              ///< 0 fly-by, 1 fly-over, 2 unspecified
    int32_t bankLimit = 0;            ///< degrees
    int32_t turnDirection = 3;        ///< 0 auto, 1 left, 2 right, 3 unspecified
    int32_t isCourse = 0;             ///< 1 when headingCourse is a course
    int32_t headingCourse = 0;        ///< degrees
    int32_t holdReference = 2;        ///< 0 radial, 1 inbound, 2 unspecified
    int32_t holdRadial = 0;           ///< degrees
    int32_t holdTurn = 2;             ///< 0 left, 1 right, 2 unspecified
    int32_t holdLengthKind = 2;       ///< 0 time, 1 distance, 2 unspecified
    float holdLength = 0.0f;          ///< minutes or nautical miles, by holdLengthKind
    int32_t radialToIntercept = 0;    ///< degrees
    int32_t dmeToIntercept = 0;       ///< nautical miles
};

struct Procedure {
    std::string name;
    /// Runway designator of an approach, or the second attribute of a SID/STAR element.
    std::string runway;
    std::vector<ProcedureLeg> legs;
    std::vector<Procedure> transitions;
};

struct Procedures {
    std::vector<Procedure> sids;
    std::vector<Procedure> stars;
    std::vector<Procedure> approaches;
    /// Points of legs without a position (heading and vector legs): they name the leg only,
    /// so they belong to the procedures and never become database objects.
    std::vector<std::unique_ptr<NavObject>> legPoints;
};

/// Bounds of a leg's altitude window in feet: for "between" the lower and upper of its two
/// altitudes; otherwise both are the leg's altitude.
inline float LowerAltitudeFt(const ProcedureLeg& leg) {
    float constraint = static_cast<float>(leg.altitudeConstraint);
    return leg.altitudeRestriction == kRestrictionBetween && constraint < leg.altitude ? constraint : leg.altitude;
}
inline float UpperAltitudeFt(const ProcedureLeg& leg) {
    float constraint = static_cast<float>(leg.altitudeConstraint);
    return leg.altitudeRestriction == kRestrictionBetween && constraint > leg.altitude ? constraint : leg.altitude;
}
