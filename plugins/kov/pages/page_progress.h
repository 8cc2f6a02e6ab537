// PROGRESS: the route progress (the fixes behind, at and after the active leg and the
// destination with their distances from the aircraft), a page of wind and report prompts, and the
// RTA and RNP progress pages.
#pragma once

#include "plugins/kov/pages/page.h"

class NavObject;
class Route;

namespace PEX {

class PageProgress : public Page {
public:
    explicit PageProgress(PEXUnit* unit);
    /// No key acts on these pages.
    void HandleKey(int32_t) override {}
    void Render(int32_t page) override;

private:
    /// Page 1 from the modified route; the caller holds its lock.
    void RenderRoute(const Route& route, bool modified);
    /// A fix with its distance from the aircraft, time and fuel columns; the course from
    /// `previous` heads it when there is one.
    void FixLine(int row, const NavObject& fix, const NavObject* previous);
    void RenderWindAndFuel();
    void RenderReports();
    void RenderRta();
    /// Aircraft position (block 6); false before the simulator has given one.
    bool Position(double* latitudeDeg, double* longitudeDeg) const;
};

}  // namespace PEX
