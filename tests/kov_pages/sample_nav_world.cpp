// Loads the sample text files and adds the objects the tests need beyond them.
#include "tests/kov_pages/sample_nav_world.h"

#include <string>

#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "varnel/airport.h"
#include "varnel/navaid.h"
#include "varnel/waypoint.h"

namespace pex_test {
namespace {

// Builds an object with new and numbers it with the database's object count before the add, so
// objects are numbered in the order they are added, after those already in the database. The
// supplemental database binds to the same reference parameter, so it is numbered the same way.
template <typename Object>
Object* Add(NavigationDatabaseImpl& db, const char* ident, double latitudeDeg, double longitudeDeg) {
    auto* object = new Object();
    object->ident = ident;
    object->latitude = latitudeDeg;
    object->longitude = longitudeDeg;
    object->index = static_cast<uint32_t>(db.GetObjects().size());
    db.AddObject(object);
    return object;
}

// Sets the navaid's name, type and frequency after Add has placed it, so the object is already in
// the database when these are set.
Navaid* AddNavaid(NavigationDatabaseImpl& db, const char* ident, const char* name, uint32_t type, float frequency,
                  double latitudeDeg, double longitudeDeg) {
    Navaid* navaid = Add<Navaid>(db, ident, latitudeDeg, longitudeDeg);
    navaid->name = name;
    navaid->type = type;
    navaid->frequency = frequency;
    return navaid;
}

}  // namespace

SampleNavWorld::SampleNavWorld() {
    // The file names are appended directly to this prefix, so it must end with a path separator.
    const std::string folder = VARNEL_SAMPLE_NAVDATA;
    NDLoaderVasKOV::LoadNavaids((folder + "navaids.txt").c_str(), &db);
    NDLoaderVasKOV::LoadWaypoints((folder + "waypoints.txt").c_str(), &db);
    // The extra objects are added after both loaders, so their indices follow every loaded object.
    AddNavaid(db, "Q", "QUEENS", kNavNDB, 0.338f, 40.70, -73.80);
    AddNavaid(db, "ABBEY", "ABBEY", kNavNDB, 0.412f, 40.90, -73.40);
    Add<Airport>(db, "KJFK", 40.64244691, -73.78112251);
    Add<Waypoint>(supplemental, "HOMER", 40.80, -73.50);
    AddNavaid(supplemental, "HM", "HOME", kNavVORDME, 113.4f, 40.81, -73.51);
}

}  // namespace pex_test
