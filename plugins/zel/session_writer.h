// The simulator writer over the live session: each call borrows the open link under the session's
// link lock, so a reconnection on the main thread never closes a handle another thread sends on.
#pragma once

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/sim_session.h"
#include "plugins/zel/simulator_writer.h"

namespace Zel {

class SessionWriter : public SimulatorWriter {
public:
    SessionWriter(SimSession& session, const FlightDataRecord& record) : session(session), record(record) {}

    bool WritePosition(const DataSetPosition& position) override;
    bool WriteFuelLevels(float centre, float left, float right) override;
    bool WriteEngineFire(int engine, int32_t value) override;
    bool WriteSurface(SurfaceVariable variable, float value) override;
    bool WritePayload(const float* weights, int count) override;
    bool SetWeatherTheme(const std::string& theme) override;
    bool SetWeatherObservation(int32_t seconds, const std::string& observation) override;
    bool SetTrafficDensity(const uint32_t percent[5], uint32_t airportLevel) override;

private:
    /// Runs the write with the user aircraft's id; false before the first reply named it.
    template <typename Write>
    bool ToAircraft(Write write);

    SimSession& session;
    const FlightDataRecord& record;
};

}  // namespace Zel
