// A stand-in for the flight-management plug-in in the tests with the simulator link: block 6
// holds the position block 2 gives, copied each step.
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

ISystem* host = nullptr;
DataFlightManagement management;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    host = system;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    host = nullptr;
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    void* out = nullptr;
    if (!host || !host->GetData(kDataPosition, &out) || !out) return;
    auto* position = static_cast<DataPosition*>(out);
    if (!position->valid) return;
    management.latitude = position->latitude;
    management.longitude = position->longitude;
    management.valid = 1;
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (id != kDataFlightManagement) return false;
    if (!out) return true;
    if (!management.valid) return false;
    *out = &management;
    return true;
}
