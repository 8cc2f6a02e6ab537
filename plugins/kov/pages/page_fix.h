// FIX INFO: takes a fix by name (SEL DESIRED for a name shared by several) and keeps it for the
// page; the radial and distance lines are labels only.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageFix : public Page {
public:
    explicit PageFix(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

    /// The fix the pilot entered; null until then (not owned).
    NavObject* fix = nullptr;
};

}  // namespace PEX
