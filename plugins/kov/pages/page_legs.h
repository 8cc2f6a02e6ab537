// RTE LEGS: the modified route's flattened legs five to a page from the active leg on, with
// course, distance and constraints, the route's breaks, and in plan mode the map-centre step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugins/kov/pages/page.h"

class Route;

namespace PEX {

class PageLegs : public Page {
public:
    explicit PageLegs(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    /// Where the page starts in `allLegs` and which of its legs are marked.
    struct Layout {
        size_t first = 0;      ///< allLegs index of the active leg, or 0
        int64_t active = -1;   ///< allLegs index shown in magenta
        int64_t centre = -1;   ///< allLegs index at the map centre
    };
    Layout LayoutOf(const Route& route) const;
    void RenderLeg(const Route& route, const Layout& layout, size_t index, int row, bool planMode);
    void StepMapCentre(Route& route);
    /// A left key on the leg shown at that index of `allLegs`.
    void LegKey(Route& route, size_t index, int32_t key);
    bool PlanMode() const;
    /// Above it constraints show as flight levels.
    float TransitionAltitude() const;
};

}  // namespace PEX
