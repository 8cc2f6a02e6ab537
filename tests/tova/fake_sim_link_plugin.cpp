// A stand-in for the simulator link in the plug-in test: provides the state blocks the
// autoflight plug-in reads (a level aircraft at 5000 ft) and logs every ID 21 command it accepts
// as "autopilot command N V".
#include <cstdint>

#include "shared/debug/debug.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_heading.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_sim_commands.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

// Every block is marked valid. The aircraft is level at 5000 ft indicated and radio altitude, at
// 250 kt on magnetic heading 90. The simulator's autopilot block has a bank limit of 25, and every
// other field keeps its default.
struct Blocks {
    Blocks() {
        position.valid = attitude.valid = airspeed.valid = altitude.valid = radioAltitude.valid = 1;
        verticalSpeed.valid = heading.valid = nav.valid = sim.valid = 1;
        airspeed.indicatedAirspeed = 250.0f;
        altitude.indicatedAltitude = altitude.altitude = 5000.0f;
        radioAltitude.radioAltitude = 5000.0f;
        heading.headingMagnetic = 90.0f;
        sim.bankLimit = 25;
    }
    DataPosition position;
    DataAttitude attitude;
    DataAirspeed airspeed;
    DataAltitude altitude;
    DataRadioAltitude radioAltitude;
    DataVerticalSpeed verticalSpeed;
    DataHeading heading;
    DataNavReceiver nav;
    DataMcp sim;
};

// Created in OnLoad and deleted in OnUnload; it is null outside that span, which GetData checks.
Blocks* blocks = nullptr;

// Maps an ID to its block; any other ID gives null.
void* Block(int32_t id) {
    switch (id) {
    case kDataPosition: return &blocks->position;
    case kDataAttitude: return &blocks->attitude;
    case kDataAirspeed: return &blocks->airspeed;
    case kDataAltitude: return &blocks->altitude;
    case kDataRadioAltitude: return &blocks->radioAltitude;
    case kDataVerticalSpeed: return &blocks->verticalSpeed;
    case kDataHeading: return &blocks->heading;
    case kDataNavReceiver: return &blocks->nav;
    case kDataSimAutopilot: return &blocks->sim;
    default: return nullptr;
    }
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    if (system) SetDebugSink(system->GetDebug());
    blocks = new Blocks();
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    delete blocks;
    blocks = nullptr;
}

// Nothing changes the blocks over time, so the aircraft stays where the constructor put it.
VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

// Hands out pointers into the one live Blocks object, so repeated reads see the same storage,
// valid until OnUnload; a null out just asks whether the block exists.
VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (!blocks) return false;
    void* block = Block(id);
    if (block == nullptr) return false;
    if (out) *out = block;
    return true;
}

// Only autopilot commands with a payload are accepted, and they are only logged with their command
// and value; no block changes.
VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != kDataAutopilotCommand || payload == nullptr) return false;
    const auto* c = static_cast<const DataAutopilotCommand*>(payload);
    Log(kLogInfo, "FakeLink", "autopilot command %d %g", c->command, static_cast<double>(c->value));
    return true;
}
