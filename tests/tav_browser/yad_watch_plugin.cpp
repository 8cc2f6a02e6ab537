// A plug-in for the browser test of the cockpit view: each simulation step it reads the display
// control panels' blocks 39 and 40 and logs them when they change, so that a test outside the
// process sees what a click on a panel wrote.
#include <cstdint>
#include <cstring>

#include "shared/debug/debug.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/data_ids.h"
#include "varnel/data_yad.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

ISystem* host = nullptr;
DataYAD seen[2];
bool logged[2] = {false, false};

bool Same(const DataYAD& a, const DataYAD& b) {
    return a.fpv == b.fpv && a.metricAltitude == b.metricAltitude && a.std == b.std && a.mode == b.mode &&
           a.ctr == b.ctr && a.range == b.range && a.vsd == b.vsd && a.minimums == b.minimums &&
           a.baroActive == b.baroActive && a.wxr == b.wxr && a.sta == b.sta && a.wpt == b.wpt && a.arpt == b.arpt &&
           a.terr == b.terr;
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    host = system;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    host = nullptr;
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (!host) return;
    for (int side = 0; side < 2; ++side) {
        const int32_t id = side == 0 ? kDataYADCaptain : kDataYADFirstOfficer;
        void* out = nullptr;
        if (!host->GetData(id, &out) || out == nullptr) continue;
        DataYAD now;
        std::memcpy(&now, out, sizeof(now));
        if (logged[side] && Same(now, seen[side])) continue;
        seen[side] = now;
        logged[side] = true;
        Log(kLogInfo, "YadWatch", "Block %d: fpv %d mtrs %d std %d mode %d ctr %d range %.0f vsd %d", id, now.fpv,
            now.metricAltitude, now.std, now.mode, now.ctr, now.range, now.vsd);
    }
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
