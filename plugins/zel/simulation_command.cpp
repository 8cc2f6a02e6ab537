// Mapping the simulator events and sending the queued ones.
#include "plugins/zel/simulation_command.h"

namespace Zel {

// Indexed by SimCommandEvent: entry i is the simulator event name for enumerator i. A new event
// needs its name at the same position here as in the enum.
const char* const kSimCommandEventNames[kSimCommandEventCount] = {
    "AP_MASTER",
    "AP_AIRSPEED_HOLD",
    "AP_AIRSPEED_ON",
    "AP_AIRSPEED_OFF",
    "AUTO_THROTTLE_ARM",
    "AUTO_THROTTLE_TO_GA",
    "AP_ATT_HOLD",
    "AP_LOC_HOLD",
    "AP_MACH_HOLD",
    "AP_APR_HOLD",
    "AP_HDG_HOLD",
    "AP_ALT_HOLD",
    "AP_NAV1_HOLD",
    "AP_NAV1_HOLD_ON",
    "AP_NAV1_HOLD_OFF",
    "AP_N1_HOLD",
    "AP_SPD_VAR_SET",
    "AP_MACH_VAR_SET",
    "AP_MACH_VAR_INC",
    "AP_MACH_VAR_DEC",
    "AP_VS_VAR_SET_ENGLISH",
    "AP_ALT_VAR_SET_ENGLISH",
    "AP_ALT_HOLD_ON",
    "AP_ALT_HOLD_OFF",
    "HEADING_BUG_SET",
    "AP_HDG_HOLD_ON",
    "AP_HDG_HOLD_OFF",
    "AP_APR_HOLD_OFF",
    "AP_APR_HOLD_ON",
    "AUTOPILOT_ON",
    "AUTOPILOT_OFF",
    "AP_ATT_HOLD_OFF",
    "AP_ATT_HOLD_ON",
    "AP_MAX_BANK_INC",
    "AP_MAX_BANK_DEC",
    "TOGGLE_FLIGHT_DIRECTOR",
    "NAV1_RADIO_SET",
    "RADIO_VOR1_IDENT_SET",
    "NAV2_RADIO_SET",
    "RADIO_VOR2_IDENT_SET",
    "VOR1_SET",
    "VOR2_SET",
    "GEAR_SET",
    "CLOCK_HOURS_SET",
    "CLOCK_MINUTES_SET",
    "ZULU_DAY_SET",
    "TOGGLE_PUSHBACK",
    "KEY_TUG_HEADING",
    "TUG_DISABLE",
    "SELECT_1",
    "SELECT_2",
    "SELECT_3",
    "SELECT_4",
    "SLEW_ON",
    "SLEW_OFF",
    "AXIS_SLEW_ALT_SET",
    "AXIS_SLEW_AHEAD_SET",
    "AXIS_SLEW_SIDEWAYS_SET",
    "AXIS_SLEW_HEADING_SET",
    "PAUSE_ON",
    "PAUSE_OFF",
    "SIM_RATE",
    "SIM_RATE_INCR",
    "SIM_RATE_DECR",
    "SITUATION_RESET",
    "ABORT",
    "RELOAD_PANELS",
    "SIM_RESET",
    "REFRESH_SCENERY",
    "RELOAD_USER_AIRCRAFT",
    "TOGGLE_PITOT_BLOCKAGE",
    "TOGGLE_STATIC_PORT_BLOCKAGE",
    "TOGGLE_LEFT_BRAKE_FAILURE",
    "TOGGLE_RIGHT_BRAKE_FAILURE",
    "TOGGLE_ENGINE1_FAILURE",
    "TOGGLE_ENGINE2_FAILURE",
    "ENGINE_AUTO_START",
    "ENGINE_AUTO_SHUTDOWN",
    "KOHLSMAN_SET",
    "FLIGHT_LEVEL_CHANGE_ON",
    "FLIGHT_LEVEL_CHANGE_OFF",
};

namespace {

constexpr DWORD kEventPriority = 1900000000;

}  // namespace

// Takes a fresh client id for each event and maps it, in enum order. Send uses these ids, so
// Register must run on the current handle before any Send.
void SimulationCommand::Register() {
    for (int i = 0; i < kSimCommandEventCount; ++i) {
        clientEventIds[i] = NextClientEventId();
        SimConnect_MapClientEventToSimEvent(handle, clientEventIds[i], kSimCommandEventNames[i]);
    }
}

void SimulationCommand::Send(EventQueue& queue) {
    // Take empties the queue in one step under its lock, so events pushed during this loop wait
    // for the next pass. The int32 data is cast to DWORD, so a negative value such as -2000
    // arrives as its two's-complement bits.
    for (const auto& [event, data] : queue.Take()) {
        SimConnect_TransmitClientEvent(handle, SIMCONNECT_OBJECT_ID_USER, clientEventIds[event],
                                       static_cast<DWORD>(data), kEventPriority,
                                       SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
    }
}

}  // namespace Zel
