// Fuzzes the binary cache reader on plain (unscrambled) input, and writes back what it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/kov/navdata/binary_cache.h"
#include "shared/debug/debug.h"
#include "plugins/kov/navdata/navigation_database_impl.h"

// Scramble both applies and removes the scramble, so running it over plain fuzz input yields the
// image Deserialize reads. Whatever is accepted is serialized again, and that image must read
// back; a failure traps so the fuzzer records the input. No expected sources are passed, so no
// staleness check runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    std::vector<uint8_t> bytes(data, data + size);
    BinaryCache::Scramble(bytes.data(), bytes.size());
    NavigationDatabaseImpl db("", "", nullptr);
    if (BinaryCache::Deserialize(&db, bytes.data(), bytes.size())) {
        std::vector<uint8_t> again;
        if (BinaryCache::Serialize(&db, &again)) {
            NavigationDatabaseImpl copy("", "", nullptr);
            if (!BinaryCache::Deserialize(&copy, again.data(), again.size())) __builtin_trap();
        }
    }
    return 0;
}
