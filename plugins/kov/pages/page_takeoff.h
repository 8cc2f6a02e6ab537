// TAKEOFF REF: flaps, CG and trim, the takeoff speeds with the computed ones beside them, the
// first unfinished pre-flight page; page 2 the runway wind, slope and condition.
#pragma once

#include <string>

#include "plugins/kov/pages/page.h"

struct DataFlightManagement;

namespace PEX {

class PageTakeoff : public Page {
public:
    explicit PageTakeoff(PEXUnit* unit);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void HandleFirstKey(DataFlightManagement* block, int32_t key);
    void HandleSecondKey(DataFlightManagement* block, int32_t key);
    void RenderFirst(const DataFlightManagement& block);
    void RenderSecond(const DataFlightManagement& block);
    /// The prompt of the first unfinished pre-flight page.
    std::string PreflightPrompt();
    void OpenPreflightPage(const std::string& prompt);
};

}  // namespace PEX
