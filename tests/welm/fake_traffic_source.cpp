// A stand-in for the simulator link: serves the test's scenario as blocks 2, 6, 37, 38, 43 and
// query 62.
#include <cstring>

#include "tests/welm/fake_traffic_source.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {

// Set only by SetData with kUseScenario and cleared on unload; the record it points to belongs to
// the test and must outlive every GetData call.
WelmTest::TrafficScenario* scenario = nullptr;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem*) {}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    scenario = nullptr;
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    bool own = id == kDataFlightManagement || id == kDataAltitude || id == kDataVerticalSpeed ||
               id == kDataRadioAltitude || id == kDataPosition;
    // Any other id answers false, even when out is null.
    if (!own && id != kDataTrafficQuery) return false;
    // A null out only asks whether the id is served, so it answers true before any scenario has
    // been handed over.
    if (!out) return true;
    if (!scenario) return false;
    switch (id) {
        // Each own block answers false and leaves out untouched while ownBlocks is cleared.
        case kDataFlightManagement:
            if (scenario->ownBlocks) *out = &scenario->management;
            return scenario->ownBlocks;
        case kDataAltitude:
            if (scenario->ownBlocks) *out = &scenario->altitude;
            return scenario->ownBlocks;
        case kDataVerticalSpeed:
            if (scenario->ownBlocks) *out = &scenario->verticalSpeed;
            return scenario->ownBlocks;
        case kDataRadioAltitude:
            if (scenario->ownBlocks) *out = &scenario->radioAltitude;
            return scenario->ownBlocks;
        case kDataPosition:
            if (scenario->ownBlocks) *out = &scenario->position;
            return scenario->ownBlocks;
        default: {
            if (!scenario->connected) return false;
            // For the traffic query, out is the query record itself rather than a slot for a
            // pointer: the result is written into it and the list goes into the buffer it carries.
            auto* query = reinterpret_cast<DataTrafficQuery*>(out);
            // Counted before the result is set, so a query answered with an invalid list still
            // counts.
            ++scenario->queries;
            query->result = scenario->listValid;
            // With a result other than 1 or no buffer, the caller's buffer is left as it was.
            if (scenario->listValid == 1 && query->buffer)
                std::memcpy(static_cast<void*>(query->buffer), &scenario->list, sizeof(TrafficList));
            return true;
        }
    }
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != WelmTest::TrafficScenario::kUseScenario) return false;
    scenario = static_cast<WelmTest::TrafficScenario*>(payload);
    return true;
}
