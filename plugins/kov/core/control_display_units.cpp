// The two control display units over the page system, wired to the core through its adapter.
#include "plugins/kov/core/control_display_units.h"

#include <atomic>
#include <memory>

#include "plugins/kov/core/pex_core_adapter.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/pex_unit.h"

namespace ControlDisplayUnits {

namespace {

std::unique_ptr<PexCoreAdapter> adapter;
// Read by SetData and the screen queries from other threads; set and cleared on the
// simulation thread in OnLoad and OnUnload.
std::atomic<PEXUnit*> units[2] = {nullptr, nullptr};

PEXUnit* UnitOf(int32_t id, int32_t captainId) {
    int32_t side = id - captainId;
    return side == 0 || side == 1 ? units[side].load() : nullptr;
}

}  // namespace

void Create(KOVCore* core) {
    adapter = std::make_unique<PexCoreAdapter>(core);
    units[0] = new PEXUnit(0, adapter.get());
    units[1] = new PEXUnit(1, adapter.get());
}

void Destroy() {
    for (auto& unit : units) delete unit.exchange(nullptr);
    adapter.reset();
}

void Step() {
    for (auto& unit : units)
        if (PEXUnit* u = unit.load()) u->Step();
}

bool GetData(int32_t id, void** out) {
    switch (id) {
        case kDataPEXUnitCaptain:
        case kDataPEXUnitFirstOfficer: {
            PEXUnit* unit = UnitOf(id, kDataPEXUnitCaptain);
            if (!unit) return false;
            if (out) *out = unit;
            return true;
        }
        case kDataPEXScreenCaptain:
        case kDataPEXScreenFirstOfficer: {
            PEXUnit* unit = UnitOf(id, kDataPEXScreenCaptain);
            if (!unit) return false;
            if (!out) return true;
            auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
            request->result = unit->CopyScreen(request->screen) ? 1 : 0;
            return true;
        }
        default:
            return false;
    }
}

bool SetData(int32_t id, void* payload) {
    if (id != kDataPEXKeyCaptain && id != kDataPEXKeyFirstOfficer) return false;
    PEXUnit* unit = UnitOf(id, kDataPEXKeyCaptain);
    if (!unit || !payload) return false;
    // A key the full queue dropped is not reported as taken.
    return unit->QueueKey(*static_cast<const int32_t*>(payload));
}

}  // namespace ControlDisplayUnits
