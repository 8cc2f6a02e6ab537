// A plug-in for the panels' tests that stands in for the simulator link: it provides the blocks
// of FlightBlocks (all of one record, reachable through any of their IDs) and does nothing else.
#include "shared/plugin/plugin_start.h"
#include "tests/panels/plugins/flight_blocks.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {

FlightBlocks blocks;

void* Block(int32_t id) {
    switch (id) {
        case kDataAttitude: return &blocks.attitude;
        case kDataAirspeed: return &blocks.airspeed;
        case kDataAltitude: return &blocks.altitude;
        case kDataRadioAltitude: return &blocks.radio;
        case kDataHeading: return &blocks.heading;
        case kDataEngines: return &blocks.engines;
        case kDataFlightControls: return &blocks.controls;
        case kDataLandingGear: return &blocks.gear;
        case kDataNavReceiver: return &blocks.nav;
        default: return nullptr;
    }
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    void* block = Block(id);
    if (!block) return false;
    if (out) *out = block;
    return true;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
