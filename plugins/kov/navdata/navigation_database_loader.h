// The text-format loader interface the database holds: the four text files and the
// per-airport procedure files.
#pragma once

class Airport;
class NavigationDatabaseImpl;

class INavigationDatabaseLoader {
public:
    virtual ~INavigationDatabaseLoader() = default;
    /// Reads navaids, airports header, waypoints and airways from the folder (which ends with
    /// a separator). Returns true; failures are logged per file.
    virtual bool LoadDatabase(const char* folder, NavigationDatabaseImpl* database) = 0;
    /// Reads folder + "LEVELD_PROC/" + ident + ".xml" into the airport's procedures.
    virtual bool LoadAirportProcedures(const char* folder, Airport* airport, NavigationDatabaseImpl* database) = 0;
};
