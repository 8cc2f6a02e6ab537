// IDENT: aircraft model, engine rating, navigation data cycle and dates; the first page shown.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageIdent : public Page {
public:
    explicit PageIdent(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;
};

}  // namespace PEX
