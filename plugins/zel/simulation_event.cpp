// Throttle axes: data -16383..16383 becomes a fraction 0..1.
#include "plugins/zel/simulation_event.h"

namespace Zel {

// Maps the combined axis and both single axes, and puts all three in one notification group at the
// highest priority so their events reach Receive. The group id comes from the request id counter.
void SimulationEvent::Register() {
    group = NextRequestId();
    both = NextClientEventId();
    axis1 = NextClientEventId();
    axis2 = NextClientEventId();
    SimConnect_MapClientEventToSimEvent(handle, both, "AXIS_THROTTLE_SET");
    SimConnect_MapClientEventToSimEvent(handle, axis1, "AXIS_THROTTLE1_SET");
    SimConnect_MapClientEventToSimEvent(handle, axis2, "AXIS_THROTTLE2_SET");
    for (DWORD event : {both, axis1, axis2}) SimConnect_AddClientEventToNotificationGroup(handle, group, event, 0);
    SimConnect_SetNotificationGroupPriority(handle, group, SIMCONNECT_GROUP_PRIORITY_HIGHEST);
}

void SimulationEvent::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    if (message->dwID != SIMCONNECT_RECV_ID_EVENT || size < sizeof(SIMCONNECT_RECV_EVENT)) return;
    const auto* event = static_cast<const SIMCONNECT_RECV_EVENT*>(message);
    if (event->uGroupID != group) return;
    // The data is a signed axis value carried in a DWORD. For example, -16383 gives 0, 0 gives
    // 0.5, and 16383 gives 1.
    float ratio = (static_cast<float>(static_cast<int32_t>(event->dwData)) + 16383.0f) / 32766.0f;
    // The combined event moves both levers; a single-axis event moves only its own.
    if (event->uEventID == both || event->uEventID == axis1) record.throttleAxis1.store(ratio);
    if (event->uEventID == both || event->uEventID == axis2) record.throttleAxis2.store(ratio);
}

}  // namespace Zel
