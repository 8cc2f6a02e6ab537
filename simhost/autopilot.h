// The aircraft's own autopilot and autothrottle: heading, NAV1 and localiser tracking, glide
// slope, altitude capture and hold, vertical speed, attitude hold, speed and Mach by throttle,
// and the flight director bars. Without the master switch the pilot's controls fly the aircraft.
#pragma once

#include "simhost/aircraft_state.h"
#include "simhost/flight_model.h"

namespace SimHost {

/// The pitch and bank rates for this step; moves the throttles when the autothrottle is active.
ControlCommand RunAutopilot(AircraftState& a, const AirData& air, double dt);

}  // namespace SimHost
