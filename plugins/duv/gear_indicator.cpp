// Gear lights: each a black lens with "GEAR" over the leg's name, in the light's colour when lit
// and nearly black when not.
#include "plugins/duv/gear_indicator.h"

#include <GL/gl.h>

#include "plugins/duv/panel_layout.h"
#include "shared/draw/draw_funcs.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Duv {

namespace {

// Text height in panel units, where the panel's height is 1.
constexpr float kTextSize = 0.09f;
// Indexed in GearLeg order.
const char* const kLegNames[kLegCount] = {"LEFT", "NOSE", "RIGHT"};

// Null when there is no system or GetData declines; gearLightStates then leaves every light off.
template <typename Block>
const Block* fetch(ISystem* system, int32_t id) {
    void* out = nullptr;
    return system && system->GetData(id, &out) ? static_cast<const Block*>(out) : nullptr;
}

// An opaque rectangle with blending off: the same pixels, but llvmpipe then need not read the
// ones under it first.
void opaqueRect(float x0, float y0, float x1, float y1) {
    // Blending is restored afterwards, so the caller's GL state is as it was.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    glRectf(x0, y0, x1, y1);
    if (blending) glEnable(GL_BLEND);
}

// Draws the lens black with a charcoal rim, then both text lines either in the light's colour or
// in near black, so an unlit light still shows faint lettering.
void drawLight(const std::shared_ptr<Font>& font, LightPlace place, const char* name, bool lit, unsigned colour) {
    const float x0 = place.x, y0 = place.y, x1 = place.x + kLightWidth, y1 = place.y + kLightHeight;
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    opaqueRect(x0, y0, x1, y1);
    // The lens's metal rim.
    DrawFuncs::setColor(DrawFuncs::kColorCharcoal);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
    DrawFuncs::setColor(lit ? colour : DrawFuncs::kColorNearBlack);
    const DrawFuncs::TextBatch lines;
    const float centreX = x0 + kLightWidth / 2;
    // y grows downward, so "GEAR" at 32% of the lens height sits above the leg name at 70%.
    DrawFuncs::glPrint(font, kTextSize, centreX, y0 + kLightHeight * 0.32f,
                       DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "GEAR");
    DrawFuncs::glPrint(font, kTextSize, centreX, y0 + kLightHeight * 0.7f,
                       DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%s", name);
}

}  // namespace

// Until the first Simulate, every light reads false and Draw shows them all dark.
GearIndicator::GearIndicator(ISystem* system) : system(system) {
    for (int leg = 0; leg < kLegCount; ++leg) {
        red[leg] = false;
        green[leg] = false;
    }
}

// Runs on the main thread. Each light is its own atomic, which Draw on the render thread reads
// through Lights.
void GearIndicator::Simulate() {
    const auto* landingGear = fetch<DataLandingGear>(system, kDataLandingGear);
    const auto* radio = fetch<DataRadioAltitude>(system, kDataRadioAltitude);
    const auto* engines = fetch<DataEngines>(system, kDataEngines);
    const GearLightStates lights = gearLightStates(landingGear, radio, engines);
    for (int leg = 0; leg < kLegCount; ++leg) {
        red[leg].store(lights.red[leg]);
        green[leg].store(lights.green[leg]);
    }
}

GearLightStates GearIndicator::Lights() const {
    GearLightStates lights;
    for (int leg = 0; leg < kLegCount; ++leg) {
        lights.red[leg] = red[leg].load();
        lights.green[leg] = green[leg].load();
    }
    return lights;
}

void GearIndicator::Draw(const DisplayInfo& display) {
    // The font is fetched once, on the first Draw's render thread, with its context current.
    std::call_once(fontOnce, [this] {
        if (system) font = system->GetFont(0);
    });
    int width = display.width, height = display.height;
    DrawFuncs::setupDisplay(display.x, display.y, width, height, kAspectGear);
    // A zero or negative size draws nothing after the setup.
    if (width <= 0 || height <= 0) return;
    // The right edge in panel units: a 420 × 200 display gives 2.1, matching kAspectGear.
    const float right = static_cast<float>(width) / static_cast<float>(height);
    DrawFuncs::setColor(DrawFuncs::kColorSlateGrey);
    opaqueRect(0.0f, 0.0f, right, 1.0f);
    const GearLightStates lights = Lights();
    glPushMatrix();
    // With y down, the negative shift raises every light. The lowest row ends at 0.7 + 0.3095 =
    // 1.0095, which becomes 0.9895.
    glTranslatef(0.0f, -kGearShiftUp, 0.0f);
    for (int leg = 0; leg < kLegCount; ++leg) {
        drawLight(font, kRedLights[leg], kLegNames[leg], lights.red[leg], DrawFuncs::kColorRed);
        drawLight(font, kGreenLights[leg], kLegNames[leg], lights.green[leg], DrawFuncs::kColorGreen);
    }
    glPopMatrix();
}

}  // namespace Duv
