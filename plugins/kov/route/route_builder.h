// The pieces of the route rebuild, free of locks so they can be tested one by one: procedure
// entries, airway expansion, discontinuity marking, flattening and the display legs.
#pragma once

#include <vector>

#include "plugins/kov/route/route.h"

class NavigationDatabaseImpl;

namespace RouteBuilder {

/// Procedure legs in order, each with its speed and altitude as constraints from a procedure.
void AppendProcedureLegs(const Procedure* procedure, std::vector<RouteLeg>* legs);
/// The entries with the selections' SID first and STAR and approach last, old generated
/// entries removed, `from` chained, DIRECT and airway legs made and discontinuities marked.
std::vector<RouteEntry> BuildEntries(const TerminalSelection& departure, const TerminalSelection& arrival,
                                     std::vector<RouteEntry> entries, NavigationDatabaseImpl* database);
/// The legs of an airway entry from `from` to `to`, in stored order or against it as the
/// segments' direction allows, never across a break between two chains of one name; marks
/// discontinuityBefore (and makes no legs) when there is no such way.
void ExpandAirway(RouteEntry* entry, NavigationDatabaseImpl* database);
/// Where the route begins: the departure runway, else the origin airport, else null.
NavObject* StartFix(const TerminalSelection& departure);
/// Every entry's legs in order, a null leg for an entry without legs or that does not join the
/// legs before it, repeated discontinuities and repeated fixes dropped, distances and courses
/// filled in, the first from start (when it has a position). gapOwners, when given, receives
/// for each null leg the index of the entry that made it.
std::vector<RouteLeg> Flatten(const std::vector<RouteEntry>& entries, const NavObject* start = nullptr,
                              std::vector<size_t>* gapOwners = nullptr);
/// The origin runway (or airport) followed by every flattened leg whose fix has coordinates.
/// sources, when given, receives for each display leg the index in allLegs it stands for (the
/// origin's when the list begins with it, else -1).
std::vector<RouteLeg> DisplayLegs(const TerminalSelection& departure, const std::vector<RouteLeg>& allLegs,
                                  std::vector<int64_t>* sources = nullptr);

}  // namespace RouteBuilder
