// LATERAL OFFSET: the offset distance and its start and end waypoints, as dashes.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageOffset : public Page {
public:
    explicit PageOffset(PEXUnit* unit) : Page(unit) {}
    /// 1L opens IDENT, as on the HOLD title page; nothing else acts.
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;
};

}  // namespace PEX
