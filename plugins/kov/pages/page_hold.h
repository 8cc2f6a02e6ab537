// HOLD: without a hold the HOLD AT prompt, where the pilot puts a hold at a fix of the route;
// with one, the hold at its fix with its inbound course, turn direction and leg time.
#pragma once

#include "plugins/kov/pages/page.h"

class Route;

namespace PEX {

class PageHold : public Page {
public:
    explicit PageHold(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void RenderHold(const Route& route);
    void EnterHoldFix(Route& route);
};

}  // namespace PEX
