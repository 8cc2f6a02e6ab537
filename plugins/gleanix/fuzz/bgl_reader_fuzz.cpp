// Fuzzes the BGL reader on a memory image, then converts and merges what it found.
#include <cstddef>
#include <cstdint>

#include "plugins/gleanix/gleanix.h"
#include "shared/debug/debug.h"
#include "plugins/kov/navdata/navigation_database_impl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    BglReader reader("fuzz.bgl", "FUZZ.BGL");
    if (!reader.LoadMemory(data, size)) return 0;
    NavigationDatabaseImpl db("", "", nullptr);
    Gleanix gleanix;
    // Twice, so entries meet airports already there and delete records have something to merge.
    gleanix.ConvertAirports(reader, &db);
    gleanix.ConvertAirports(reader, &db);
    gleanix.ApplyPending(&db);
    return 0;
}
