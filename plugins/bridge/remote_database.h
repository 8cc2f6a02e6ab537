// A display's copy of the source's navigation database (block 1): the objects and airways as
// they came, owned here, with the lookups other plug-ins use. Procedures are not carried: an
// airport's procedures stay null.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "varnel/navigation_database.h"

namespace Bridge {

class RemoteDatabase final : public NavigationDatabase {
public:
    RemoteDatabase() = default;
    RemoteDatabase(const RemoteDatabase&) = delete;
    RemoteDatabase& operator=(const RemoteDatabase&) = delete;
    ~RemoteDatabase();

    Airport* FindAirport(const char* ident) override;
    Runway* FindRunway(Airport* airport, const char* designator) override;
    Parking* FindParking(Airport* airport, const char* ident) override;
    std::vector<NavObject*>& GetObjects() override { return objects; }
    std::vector<Airway*>& GetAirways() override { return airways; }
    void Lock() override { lock.lock(); }
    void Unlock() override { lock.unlock(); }
    void AddObject(NavObject* object) override;
    /// Takes ownership.
    void AddAirway(Airway* airway) { airways.push_back(airway); }

private:
    std::mutex lock;
    std::vector<NavObject*> objects;
    std::vector<Airway*> airways;
    std::unordered_map<std::string, Airport*> airportsByIdent;
};

}  // namespace Bridge
