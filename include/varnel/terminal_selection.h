// The airport end of a flight plan: an airport with the runway and terminal procedures chosen
// for it. A route holds one for its departure and one for its arrival.
#pragma once

class Airport;
class Runway;
struct Procedure;

/// Nothing is owned: the pointers lead into the navigation database and the airport's
/// procedure records. Every field is null until chosen.
struct TerminalSelection {
    Airport* airport = nullptr;
    Runway* departureRunway = nullptr;     ///< departure record only
    Runway* arrivalRunway = nullptr;       ///< arrival record only
    Procedure* sid = nullptr;              ///< in the airport's sids
    Procedure* sidTransition = nullptr;    ///< in the SID's transitions
    Procedure* star = nullptr;             ///< in the airport's stars
    Procedure* starTransition = nullptr;   ///< in the STAR's transitions
    Procedure* approach = nullptr;         ///< in the airport's approaches
    Procedure* approachTransition = nullptr;  ///< in the approach's transitions

    bool operator==(const TerminalSelection& other) const {
        return airport == other.airport && departureRunway == other.departureRunway &&
               arrivalRunway == other.arrivalRunway && sid == other.sid && sidTransition == other.sidTransition &&
               star == other.star && starTransition == other.starTransition && approach == other.approach &&
               approachTransition == other.approachTransition;
    }
    bool operator!=(const TerminalSelection& other) const { return !(*this == other); }
};
