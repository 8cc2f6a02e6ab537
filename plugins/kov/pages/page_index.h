// INIT/REF INDEX: prompts to the initialisation and reference pages.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageIndex : public Page {
public:
    explicit PageIndex(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;
};

}  // namespace PEX
