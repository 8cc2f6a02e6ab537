// Reads one airport's terminal procedures from LEVELD_PROC/<ident>.xml and resolves their fixes
// and runways against the database.
#pragma once

#include <string>

class Airport;
class NavigationDatabaseImpl;
struct Procedures;
struct XmlElement;

namespace ProcedureLoader {

/// folder ends with a separator. True when the airport has procedures afterwards; false
/// without a message when there is no such file.
bool LoadAirportProcedures(const std::string& folder, Airport* airport, NavigationDatabaseImpl* database);

/// Builds the procedures of a parsed document (either procedures under the root, or under
/// <Airport> elements of the root). Never null.
Procedures* BuildProcedures(const XmlElement& root, Airport* airport, NavigationDatabaseImpl* database);

}  // namespace ProcedureLoader
