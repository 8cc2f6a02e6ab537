// The navigation database as other libraries see it (data block 1, and the target Gleanix
// fills). The slot order of the operations is a binary interface: append, never reorder.
#pragma once

#include <string>
#include <vector>

#include "varnel/airport.h"
#include "varnel/airway.h"
#include "varnel/nav_object.h"

class NavigationDatabase {
public:
    /// "AIRAC " and the cycle; empty until the data header has been read.
    std::string databaseId;
    /// Validity dates of the data; empty until the header has been read.
    std::string dateRange;

    /// Case-insensitive hash lookup; null when absent.
    virtual Airport* FindAirport(const char* ident) = 0;
    /// First runway of the airport whose designator matches case-insensitively, or null.
    virtual Runway* FindRunway(Airport* airport, const char* designator) = 0;
    /// First parking spot of the airport whose ident matches case-insensitively, or null.
    virtual Parking* FindParking(Airport* airport, const char* ident) = 0;
    /// Every navaid, waypoint, airport (and procedure point) in load order.
    virtual std::vector<NavObject*>& GetObjects() = 0;
    virtual std::vector<Airway*>& GetAirways() = 0;
    /// Exclusive lock; not recursive. Loaders hold it while they add objects.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    /// Takes ownership; appends, indexes the position and, for an airport, the ident.
    virtual void AddObject(NavObject* object) = 0;

protected:
    NavigationDatabase() = default;
    ~NavigationDatabase() = default;
};

/// Block 1: a pointer to the database.
using DataNavDatabase = NavigationDatabase*;
