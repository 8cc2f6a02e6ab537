// PERF INIT (weights, cost index, cruise altitude, wind, temperature, transition altitude) and
// PERF LIMITS; it executes its own data with EXEC.
#pragma once

#include "plugins/kov/pages/page.h"

struct DataFlightManagement;

namespace PEX {

class PagePerf : public Page {
public:
    explicit PagePerf(PEXUnit* unit);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

    /// The modified performance data is complete and not yet executed.
    static bool AwaitsExec(const DataFlightManagement& block);

private:
    void HandleInitKey(DataFlightManagement* block, int32_t key);
    void HandleLimitsKey(DataFlightManagement* block, int32_t key);
    void RenderInit(const DataFlightManagement* block);
    void RenderLimits(const DataFlightManagement* block);
};

}  // namespace PEX
