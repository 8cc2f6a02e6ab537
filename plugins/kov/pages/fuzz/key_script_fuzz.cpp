// Fuzzes the unit with arbitrary key codes (as another plug-in may send them) and the entry
// validators with arbitrary scratchpad text, checking the screen copy stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/data_pex.h"
#include "varnel/pex_unit.h"

namespace {

class QuietCore : public PEX::ICore {
public:
    bool IsInitialised() const override { return true; }
    const DataYAD* FetchDisplayPanel(int32_t) override { return nullptr; }
    int32_t DisplayPanelMode(const DataYAD&) override { return 0; }
    bool MapCentreFix(int32_t, double*, double*) override { return false; }
    bool RouteAwaitsExec() override { return awaitsExec; }
    void ExecuteRoute() override { awaitsExec = false; }
    NavigationDatabase* GetNavDatabase() override { return nullptr; }
    const char* SupplementalDate() override { return nullptr; }
    std::string PerformanceModel() override { return "VR-2"; }
    int32_t PerformanceEngineRating() override { return 27; }
    bool awaitsExec = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    PEX::IsValidEntry(text, data[0] % 12);

    QuietCore core;
    PEXUnit unit(0, &core);
    unit.Step();
    for (size_t i = 0; i < size; ++i) {
        // Bytes 0xF0 and up are actions of the test rather than keys.
        if (data[i] == 0xF0) {
            unit.Step();
        } else if (data[i] == 0xF1) {
            unit.ValidateEntry(data[0] % 12);
        } else if (data[i] == 0xF2) {
            core.awaitsExec = true;
        } else {
            unit.QueueKey(static_cast<int8_t>(data[i]));
        }
    }
    unit.Step();
    DataPEX screen;
    if (unit.CopyScreen(&screen) && screen.scratchpad.size() > 24) std::abort();
    return 0;
}
