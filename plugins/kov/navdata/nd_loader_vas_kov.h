// The text-format loader: navaids.txt, airports.txt (header), waypoints.txt and ats.txt, and
// the per-airport procedure files. It keeps no state.
#pragma once

#include <string_view>

#include "plugins/kov/navdata/navigation_database_loader.h"

class NDLoaderVasKOV : public INavigationDatabaseLoader {
public:
    /// Holds the database lock for the whole run. Always true.
    bool LoadDatabase(const char* folder, NavigationDatabaseImpl* database) override;
    bool LoadAirportProcedures(const char* folder, Airport* airport, NavigationDatabaseImpl* database) override;

    /// The single files, each reading the whole file path given (no lock taken).
    static void LoadNavaids(const char* path, NavigationDatabaseImpl* database);
    static void LoadHeader(const char* path, NavigationDatabaseImpl* database);
    static void LoadWaypoints(const char* path, NavigationDatabaseImpl* database);
    static void LoadAirways(const char* path, NavigationDatabaseImpl* database);

    /// The same readers over text in memory (fuzzing, tests).
    static int LoadNavaidsText(const char* path, std::string_view text, NavigationDatabaseImpl* database);
    static void LoadHeaderText(std::string_view text, NavigationDatabaseImpl* database);
    static int LoadWaypointsText(const char* path, std::string_view text, NavigationDatabaseImpl* database);
    static void LoadAirwaysText(const char* path, std::string_view text, NavigationDatabaseImpl* database);
};
