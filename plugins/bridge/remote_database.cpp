/*
 * Holds the navigation objects and airways a display receives, deletes both on destruction, and
 * indexes airports by upper-cased ident so FindAirport ignores case. Runways and parkings have no
 * index: they are found by a case-insensitive scan of the airport's own lists.
 */
#include "plugins/bridge/remote_database.h"

#include <strings.h>
#include <cctype>

#include "varnel/airport.h"
#include "varnel/airway.h"

namespace Bridge {

namespace {
// Each char goes through unsigned char because std::toupper is undefined for negative values other
// than EOF.
std::string Upper(const char* text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

RemoteDatabase::~RemoteDatabase() {
    // Airports in airportsByIdent are also in objects, so they are deleted once, here.
    for (Airway* airway : airways) delete airway;
    for (NavObject* object : objects) delete object;
}

Airport* RemoteDatabase::FindAirport(const char* ident) {
    if (!ident) return nullptr;
    // The key is upper-cased exactly as AddObject stores it, so "eddf" finds an airport added as
    // "EDDF".
    auto found = airportsByIdent.find(Upper(ident));
    return found == airportsByIdent.end() ? nullptr : found->second;
}

Runway* RemoteDatabase::FindRunway(Airport* airport, const char* designator) {
    if (!airport || !designator) return nullptr;
    for (Runway* runway : airport->runways)
        if (strcasecmp(runway->ident.c_str(), designator) == 0) return runway;
    return nullptr;
}

Parking* RemoteDatabase::FindParking(Airport* airport, const char* ident) {
    if (!airport || !ident) return nullptr;
    for (Parking* parking : airport->parkings)
        if (strcasecmp(parking->ident.c_str(), ident) == 0) return parking;
    return nullptr;
}

void RemoteDatabase::AddObject(NavObject* object) {
    if (!object) return;
    objects.push_back(object);
    // emplace keeps the first airport of an ident. A later one with the same upper-cased ident
    // stays in objects but FindAirport never returns it.
    if (Airport* airport = AsAirport(object)) airportsByIdent.emplace(Upper(airport->ident.c_str()), airport);
}

}  // namespace Bridge
