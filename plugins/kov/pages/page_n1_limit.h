// N1 LIMIT: thrust limit modes in the air; takeoff thrust, assumed temperature and climb thrust
// on the ground.
#pragma once

#include "plugins/kov/pages/page.h"

struct TakeoffRecord;

namespace PEX {

class PageN1Limit : public Page {
public:
    explicit PageN1Limit(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void RenderInTheAir(int32_t mode, int32_t climbThrust);
    void RenderOnTheGround(const TakeoffRecord& takeoff, int32_t climbThrust);
};

}  // namespace PEX
