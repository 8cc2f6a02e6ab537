// Trim pointer: a light grey wedge pointing right at the scale, with a dark centre line.
#include "plugins/duv/trim_indicator.h"

#include <GL/gl.h>

#include "plugins/duv/panel_layout.h"
#include "shared/draw/draw_funcs.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Duv {

TrimIndicator::TrimIndicator(ISystem* system) : system(system) {}

// Stores the host's pointer, or null when GetData declines. The release pairs with the acquire in
// Draw, so the render thread sees the block as it was stored.
void TrimIndicator::Simulate() {
    void* out = nullptr;
    const bool answered = system && system->GetData(kDataFlightControls, &out);
    controls.store(answered ? static_cast<const DataFlightControls*>(out) : nullptr, std::memory_order_release);
}

void TrimIndicator::Draw(const DisplayInfo& display) {
    int width = display.width, height = display.height;
    DrawFuncs::setupDisplay(display.x, display.y, width, height, DrawFuncs::kAspectStabTrim);
    // The texture is loaded once, by the first Draw, on a render thread with its context current.
    std::call_once(textureOnce, [this] {
        if (system) texture = system->LoadTexture(kTexturePath);
    });
    if (width <= 0 || height <= 0) return;
    const float right = static_cast<float>(width) / static_cast<float>(height);
    // The width-to-height ratio is stored on every drawn frame.
    ratio.store(right);
    DrawFuncs::drawPanelTexture(system, texture, width, height);

    const DataFlightControls* block = controls.load(std::memory_order_acquire);
    if (!block || !block->valid) return;
    // A trim of -0.5 gives 0.546 - 0.5 × 0.132 = 0.48. A trim of 1 gives 0.546 + 0.326 = 0.872.
    const float y = trimPointerY(block->elevatorTrim);
    // Layout x values are fractions of the width. With right = 0.4, the tip is at 0.128 and the
    // tail at 0.044.
    const float tipX = kTrimTipX * right, tailX = kTrimTailX * right;
    DrawFuncs::setColor(DrawFuncs::kColorLightGrey);
    // The quad narrows from a half height of 0.027 at the tail to 0.005 at the tip, forming the
    // wedge.
    glBegin(GL_QUADS);
    glVertex2f(tailX, y - kTrimTailHalf);
    glVertex2f(tipX, y - kTrimTipHalf);
    glVertex2f(tipX, y + kTrimTipHalf);
    glVertex2f(tailX, y + kTrimTailHalf);
    glEnd();
    DrawFuncs::setColor(DrawFuncs::kColorDarkGrey);
    glRectf(tailX, y - kTrimLineHalf, tipX, y + kTrimLineHalf);
}

}  // namespace Duv
