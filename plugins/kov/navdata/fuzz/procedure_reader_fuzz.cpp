// Fuzzes the XML tree reader and the procedure walk against an airport with a few runways.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shared/debug/debug.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/navdata/procedure_loader.h"
#include "plugins/kov/navdata/xml_tree.h"

// Only input that parses to an XML tree reaches the procedure walk. Runways with left, right,
// centre and plain designators give runway references something to match. The airport is handed to
// db, whose Clear on destruction frees it, its runways and the procedures built here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    std::unique_ptr<XmlElement> root = XmlTree::Parse("fuzz.xml", reinterpret_cast<const char*>(data), size);
    if (!root) return 0;
    NavigationDatabaseImpl db("", "", nullptr);
    Airport* airport = new Airport();
    airport->ident = "KJFK";
    for (const char* ident : {"04L", "22R", "13", "31", "36C"}) {
        Runway* runway = new Runway();
        runway->ident = ident;
        airport->runways.push_back(runway);
    }
    db.AddObject(airport);
    airport->procedures = ProcedureLoader::BuildProcedures(*root, airport, &db);
    return 0;
}
