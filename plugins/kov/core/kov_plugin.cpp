// The plug-in KOV: its six entry points over the flight-management core and the two control
// display units. Provides the navigation database (1), the flight-management state (6), the
// routes (7) and the units' blocks (8 to 11); accepts their keys (12, 13). Draws nothing.
#include <atomic>
#include <cstdint>

#include "plugins/kov/core/control_display_units.h"
#include "plugins/kov/core/kov_core.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/data_ids.h"
#include "varnel/data_routes.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

// Read by GetData on other plug-ins' threads; set and cleared on the simulation thread.
std::atomic<KOVCore*> core{nullptr};

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    core = new KOVCore(system);
    ControlDisplayUnits::Create(core);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    ControlDisplayUnits::Destroy();
    delete core.exchange(nullptr);
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (KOVCore* current = core.load()) current->Step();
    ControlDisplayUnits::Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    switch (id) {
        case kDataNavDatabase: {
            if (!out) return true;
            KOVCore* current = core.load();
            NavigationDatabaseImpl* database = current ? current->GetDatabase() : nullptr;
            if (!database) return false;
            *out = static_cast<NavigationDatabase*>(database);
            return true;
        }
        case kDataFlightManagement: {
            if (!out) return true;
            KOVCore* current = core.load();
            DataFlightManagement* block = current ? current->GetFlightManagement() : nullptr;
            if (!block) return false;
            *out = block;
            return true;
        }
        case kDataRoutes: {
            if (!out) return true;
            KOVCore* current = core.load();
            return current && current->CopyRoutes(reinterpret_cast<DataRoutes*>(out));
        }
        default:
            return ControlDisplayUnits::GetData(id, out);
    }
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    return ControlDisplayUnits::SetData(id, payload);
}
