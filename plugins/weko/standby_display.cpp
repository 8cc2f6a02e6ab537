// The standby display's frame: unit space over the host's rectangle, then the instruments in
// their drawing order.
#include "plugins/weko/standby_display.h"

#include <GL/gl.h>

#include "plugins/weko/instruments.h"
#include "shared/draw/draw_funcs.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Weko {

namespace {

template <typename Block>
void fetch(ISystem* system, int32_t id, std::atomic<const Block*>& into) {
    void* out = nullptr;
    const bool answered = system->GetData(id, &out);
    into.store(answered ? static_cast<const Block*>(out) : nullptr, std::memory_order_release);
}

}  // namespace

void StandbyBlocks::Fetch(ISystem* system) {
    if (!system) return;
    fetch(system, kDataAttitude, attitude);
    fetch(system, kDataAirspeed, airspeed);
    fetch(system, kDataAltitude, altitude);
    fetch(system, kDataHeading, heading);
    fetch(system, kDataStandbyUnprovided, panel);
    fetch(system, kDataNavReceiver, navReceiver);
}

StandbyDisplay::StandbyDisplay(ISystem* system) : system(system) {}

void StandbyDisplay::Simulate() {
    blocks.Fetch(system);
}

void StandbyDisplay::Draw(const DisplayInfo& display) {
    std::call_once(fontOnce, [this] {
        if (system) font = system->GetFont(0);
    });
    DrawFuncs::setupViewport(display.x, display.y, display.width, display.height);
    if (display.width <= 0 || display.height <= 0) return;
    const float width = static_cast<float>(display.width) / static_cast<float>(display.height);
    ratio.store(width);

    GLfloat lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glLineWidth(2.0f);
    // Every stencil window clears the stencil buffer first; the scissor keeps those clears (a
    // masked read-modify-write of the whole window's buffer on a software renderer) to this
    // display, and nothing drawn here can reach a neighbour.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glScissor(display.x, display.y, display.width, display.height);
    glEnable(GL_SCISSOR_TEST);
    drawAttitude(font, ValidBlock(blocks.attitude));
    drawHeading(font, ValidBlock(blocks.heading), width);
    drawAircraftSymbol();
    drawSpeedTape(font, ValidBlock(blocks.airspeed));
    drawAltitudeTape(font, ValidBlock(blocks.altitude), width);
    drawModeLine(font, blocks.panel.load(std::memory_order_acquire), width);
    drawDeviationScales(width);
    drawDeviationPointers(ValidBlock(blocks.navReceiver), width);
    glLineWidth(lineWidth);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

}  // namespace Weko
