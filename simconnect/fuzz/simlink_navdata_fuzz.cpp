// Fuzz target: simhost's readers of the optional navigation files (navaids.txt and
// airports.json) and of observation texts, on the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "simhost/nav_data.h"
#include "shared/debug/debug.h"
#include "simhost/weather.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (SilenceLog(), true);
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    SimHost::NavData nav;
    nav.ParseNavaids(text);
    nav.ParseAirports(text);
    SimHost::Observation observation;
    if (SimHost::Weather::Parse(text, observation)) {
        SimHost::Observation again;
        // What simhost writes it must read back.
        if (!SimHost::Weather::Parse(SimHost::Weather::Format(observation), again)) __builtin_trap();
    }
    return 0;
}
