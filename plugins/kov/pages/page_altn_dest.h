// ALTERNATE DESTS: the column heads of the alternate list and the weather and nearest-airport
// prompts.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageAltnDest : public Page {
public:
    explicit PageAltnDest(PEXUnit* unit) : Page(unit) {}
    /// No key acts.
    void HandleKey(int32_t) override {}
    void Render(int32_t page) override;
};

}  // namespace PEX
