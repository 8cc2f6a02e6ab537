// Fuzzes the four text readers with the same input: navaids, header, waypoints, airways.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/debug/debug.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"

// All four readers get the same bytes, so one input reaches every text format. They fill one
// database in turn, so later readers see the objects earlier ones added. FindFixes then walks
// whatever was loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    NavigationDatabaseImpl db("", "", nullptr);
    NDLoaderVasKOV::LoadNavaidsText("navaids.txt", text, &db);
    NDLoaderVasKOV::LoadHeaderText(text, &db);
    NDLoaderVasKOV::LoadWaypointsText("waypoints.txt", text, &db);
    NDLoaderVasKOV::LoadAirwaysText("ats.txt", text, &db);
    db.FindFixes("ABC");
    return 0;
}
