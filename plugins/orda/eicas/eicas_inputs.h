// The values the engine display draws, copied from the aircraft state blocks once per step on
// the simulation thread (where the provider writes them), so the render thread never reads a
// block while it is being rewritten. A block that is not provided, or not yet valid, leaves its
// flag at 0: the instruments that need it show their failure state.
#pragma once

#include <cstdint>

#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_fuel.h"

class ISystem;

namespace Eicas {

struct EicasInputs {
    uint8_t airDataValid = 0;
    float totalAirTemperature = 0.0f;  ///< degrees Celsius
    uint8_t enginesValid = 0;
    EngineRecord engine[2];
    uint8_t flapsValid = 0;
    DataFlaps flaps;
    uint8_t fuelValid = 0;
    DataFuel fuel;
};

/// Fetches blocks 48, 49, 50 and 53 through the host, in that order, and copies what the page
/// shows. Simulation thread.
void FetchEicasInputs(ISystem* system, EicasInputs& inputs);

}  // namespace Eicas
