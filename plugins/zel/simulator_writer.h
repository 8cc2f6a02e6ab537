// What the commands and failures do to the simulator directly, without the event queue: variable
// writes to the user aircraft and the weather and traffic calls. Called on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "plugins/zel/data_update_request.h"
#include "varnel/data_sim_commands.h"

namespace Zel {

class SimulatorWriter {
public:
    virtual ~SimulatorWriter() = default;
    // Each answers false when there is no link (or no write definitions yet) and nothing was sent.
    virtual bool WritePosition(const DataSetPosition& position) = 0;
    /// Fractions of each tank's capacity.
    virtual bool WriteFuelLevels(float centre, float left, float right) = 0;
    /// engine 0 or 1.
    virtual bool WriteEngineFire(int engine, int32_t value) = 0;
    virtual bool WriteSurface(SurfaceVariable variable, float value) = 0;
    /// The first count station weights in pounds, count 1 to 16.
    virtual bool WritePayload(const float* weights, int count) = 0;
    virtual bool SetWeatherTheme(const std::string& theme) = 0;
    virtual bool SetWeatherObservation(int32_t seconds, const std::string& observation) = 0;
    /// Five percentages (air a, air b, ground c, ground d, ground d again) and the airport level 0 to 5.
    virtual bool SetTrafficDensity(const uint32_t percent[5], uint32_t airportLevel) = 0;
};

}  // namespace Zel
