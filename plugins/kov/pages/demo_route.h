// The built-in demonstration route behind the CO ROUTE entry ".": a complete flight plan set up
// without typing, to exercise the system.
#pragma once

class NavigationDatabaseImpl;
class Route;

namespace PEX {

/// Replaces the route with the demonstration route (procedures loaded synchronously first).
/// False, with the route unchanged, when its airports are not in the database.
bool LoadDemonstrationRoute(Route* route, NavigationDatabaseImpl* database);

}  // namespace PEX
