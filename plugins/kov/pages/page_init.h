// The page a unit shows while the core is still starting up.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageInit : public Page {
public:
    explicit PageInit(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;
};

}  // namespace PEX
