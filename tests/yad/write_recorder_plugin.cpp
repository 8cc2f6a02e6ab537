// A plug-in standing in for the simulator link and the display units in YAD's tests: it accepts
// the barometric setting (19) and the display select buttons (33) and keeps them in order.
#include "tests/yad/recorded_writes.h"
#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/plugin_api.h"

namespace {
RecordedWrites record;
}

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem*) {}
VARNEL_PLUGIN_EXPORT void OnUnload() {}
VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}
VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (id != kRecordedWritesBlock) return false;
    if (out) *out = &record;
    return true;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (!payload || (id != kDataBaroSet && id != kDataDisplaySelect)) return false;
    std::lock_guard<std::mutex> guard(record.lock);
    if (id == kDataBaroSet)
        record.baro.push_back(static_cast<DataBaroSet*>(payload)->hectopascals);
    else
        record.select.push_back(static_cast<DataDisplaySelect*>(payload)->button);
    return true;
}
