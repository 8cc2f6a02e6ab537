// DEP/ARR INDEX: opens DEPARTURES and ARRIVALS for the route's origin and destination, or for
// any airport typed in the scratchpad.
#pragma once

#include "plugins/kov/pages/page.h"
#include "plugins/kov/pages/page_dep_arr_base.h"

namespace PEX {

class PageDepArr : public Page {
public:
    explicit PageDepArr(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    /// Starts the airport's procedure load and makes its DEPARTURES or ARRIVALS page pending.
    void Open(Airport* airport, bool departures, SelectionRecord record);
};

}  // namespace PEX
