// MENU: the systems the control display unit can talk to; none answers yet.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageMenu : public Page {
public:
    explicit PageMenu(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t) override {}
    void Render(int32_t page) override;
};

}  // namespace PEX
