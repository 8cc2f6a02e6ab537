// APPROACH REF: VREF per landing flap setting at the gross weight, which the page may take as
// its own entry, and the wind correction.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageApproach : public Page {
public:
    explicit PageApproach(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    /// Thousands of kilograms; negative while the pilot has entered none here.
    double grossWeight = -1.0;
};

}  // namespace PEX
