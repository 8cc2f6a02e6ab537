// The write definitions of the link: position, fuel levels, engine fires and the single
// variables failures hold, registered once per session; writes go to the user aircraft.
#pragma once

#include <cstdint>

#include "plugins/zel/data_request.h"
#include "varnel/data_sim_commands.h"

namespace Zel {

/// The single-variable float writes a failure holds or captures, one definition each.
enum SurfaceVariable : int {
    kSurfaceTrailingEdgeFlapsLeft,
    kSurfaceTrailingEdgeFlapsRight,
    kSurfaceLeadingEdgeFlapsLeft,
    kSurfaceLeadingEdgeFlapsRight,
    kSurfaceGearCenter,
    kSurfaceGearLeft,
    kSurfaceGearRight,
    kSurfaceAileron,
    kSurfaceRudder,
    kSurfaceElevator,
    kSurfaceElevatorTrim,
    kSurfaceRudderTrim,
    kSurfaceSpoilersHandle,
    kSurfaceVariableCount,
};

class DataUpdateRequest : public DataRequest {
public:
    using DataRequest::DataRequest;
    /// Defines every write definition (receiver thread).
    void Register() override;

    // The writes run on the caller's thread; each is one frame on the link. objectId is the
    // user aircraft's id as last received. False when the link refused the frame.
    bool WritePosition(int32_t objectId, const DataSetPosition& position);
    /// Levels are fractions of each tank's capacity.
    bool WriteFuelLevels(int32_t objectId, float centre, float left, float right);
    /// engine 0 or 1; value 1 sets the fire, 0 puts it out.
    bool WriteEngineFire(int32_t objectId, int engine, int32_t value);
    bool WriteSurface(int32_t objectId, SurfaceVariable variable, float value);
    /// The first count station weights (pounds), through a definition built for this call.
    bool WritePayload(int32_t objectId, const float* weights, int count);

private:
    DWORD positionDefinition = 0;
    DWORD fuelDefinition = 0;
    DWORD fireDefinitions[2] = {};
    DWORD surfaceDefinitions[kSurfaceVariableCount] = {};
};

}  // namespace Zel
