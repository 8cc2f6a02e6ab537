// Systems page: block fetching and the three groups, drawn in the order hydraulics, wheels,
// surface labels, surface indicators.
#include "plugins/orda/systems/sys_screen.h"

#include <GL/gl.h>

#include <memory>

#include "plugins/orda/systems/surface_indicators.h"
#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "shared/draw/text.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_ids.h"
#include "varnel/data_landing_gear.h"
#include "varnel/i_system.h"

namespace {

constexpr float kLabelSize = 0.01443f;
constexpr float kHydraulicValueSize = 0.017316f;
constexpr float kWheelValueSize = 0.01546f;
constexpr float kWheelBoxWidth = 0.04639f;
constexpr float kWheelBoxHeight = 0.09588f;
constexpr float kWheelBoxRadius = 0.023195f;
constexpr unsigned kCentred = DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY;

template <typename T>
const T* Fetch(ISystem* system, int32_t id) {
    void* out = nullptr;
    return system != nullptr && system->GetData(id, &out) ? static_cast<const T*>(out) : nullptr;
}

void Line(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

enum TextSide { kTextLeft, kTextRight };

// One main wheel: box with the second value inside, the first value beside it, the bracket.
void MainWheel(const std::shared_ptr<Font>& font, float x, float y, const GearWheel* wheel, TextSide side) {
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::drawRoundedRect(kWheelBoxRadius, x, y, kWheelBoxWidth, kWheelBoxHeight);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    if (wheel != nullptr) {
        DrawFuncs::glPrint(font, kWheelValueSize, x + kWheelBoxRadius, y + 0.04794f, kCentred, "%d",
                           static_cast<int>(wheel->b));
        if (side == kTextLeft)
            DrawFuncs::glPrint(font, kWheelValueSize, x - 0.015f, y + 0.06701f, DrawFuncs::kTextRight, "%.1f",
                               static_cast<double>(wheel->a));
        else
            DrawFuncs::glPrint(font, kWheelValueSize, x + 0.06139f, y + 0.06701f, 0, "%.1f",
                               static_cast<double>(wheel->a));
    }
    const float edge = side == kTextLeft ? x : x + kWheelBoxWidth;
    const float outer = side == kTextLeft ? x - 0.008247f : x + 0.054637f;
    glBegin(GL_LINE_STRIP);
    glVertex2f(edge, y + 0.03093f);
    glVertex2f(outer, y + 0.03093f);
    glVertex2f(outer, y + 0.06804f);
    glVertex2f(edge, y + 0.06804f);
    glEnd();
}

void NoseWheel(const std::shared_ptr<Font>& font, float x, float y, const GearWheel* wheel) {
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::drawRoundedRect(kWheelBoxRadius, x, y, kWheelBoxWidth, kWheelBoxHeight);
    if (wheel == nullptr) return;
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DrawFuncs::glPrint(font, kWheelValueSize, x + kWheelBoxRadius, y + 0.04794f, kCentred, "%d",
                       static_cast<int>(wheel->b));
}

}  // namespace

void SysScreen::Simulate(float) {
    ISystem* system = System();
    gear_.store(Fetch<DataLandingGear>(system, kDataLandingGear), std::memory_order_release);
    controls_.store(Fetch<DataFlightControls>(system, kDataFlightControls), std::memory_order_release);
    hydraulics_.store(Fetch<DataHydraulics>(system, kDataHydraulics), std::memory_order_release);
}

void SysScreen::Draw() {
    DrawHydraulics(hydraulics_.load(std::memory_order_acquire));
    DrawWheels(gear_.load(std::memory_order_acquire));
    DrawSurfaces(controls_.load(std::memory_order_acquire));
}

void SysScreen::DrawHydraulics(const DataHydraulics* hydraulics) const {
    const float r = Right();
    const std::shared_ptr<Font> font = System() ? System()->GetFont(0) : nullptr;
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::drawRoundedRect(0.008f, 0.26f * r, 0.15f, 0.48f * r, 0.104f);
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    glBegin(GL_QUADS);
    glVertex2f(r / 2 - 0.083f, 0.137f);
    glVertex2f(r / 2 + 0.083f, 0.137f);
    glVertex2f(r / 2 + 0.083f, 0.163f);
    glVertex2f(r / 2 - 0.083f, 0.163f);
    glEnd();

    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::glPrint(font, kLabelSize, r / 2, 0.15f, kCentred, "HYDRAULIC");
    DrawFuncs::glPrint(font, kLabelSize, 0.27f * r, 0.209f, 0, "QTY%%");
    DrawFuncs::glPrint(font, kLabelSize, 0.27f * r, 0.236f, 0, "PRESS");
    DrawFuncs::glPrint(font, kLabelSize, 0.44f * r, 0.186f, 0, "A");
    DrawFuncs::glPrint(font, kLabelSize, 0.62f * r, 0.186f, 0, "B");

    if (hydraulics == nullptr || hydraulics->valid == 0) return;
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DrawFuncs::glPrint(font, kHydraulicValueSize, 0.44f * r, 0.209f, 0, "%d",
                       static_cast<int>(hydraulics->reservoir1 * 100.0f));
    DrawFuncs::glPrint(font, kHydraulicValueSize, 0.62f * r, 0.209f, 0, "%d",
                       static_cast<int>(hydraulics->reservoir2 * 100.0f));
    DrawFuncs::glPrint(font, kHydraulicValueSize, 0.44f * r, 0.236f, 0, "%d", static_cast<int>(hydraulics->pressure1));
    DrawFuncs::glPrint(font, kHydraulicValueSize, 0.62f * r, 0.236f, 0, "%d", static_cast<int>(hydraulics->pressure2));
}

void SysScreen::DrawWheels(const DataLandingGear* gear) const {
    const float r = Right();
    const std::shared_ptr<Font> font = System() ? System()->GetFont(0) : nullptr;
    const bool valid = gear != nullptr && gear->valid != 0;
    auto wheel = [&](const GearRecord& record, int i) { return valid ? &record.wheel[i] : nullptr; };
    const GearRecord none{};
    const GearRecord& left = valid ? gear->left : none;
    const GearRecord& right = valid ? gear->right : none;
    const GearRecord& centre = valid ? gear->centre : none;

    MainWheel(font, 0.0732f, 0.5f, wheel(left, 0), kTextLeft);
    MainWheel(font, 0.14021f, 0.5f, wheel(left, 1), kTextRight);
    MainWheel(font, r - 0.11959f, 0.5f, wheel(right, 1), kTextRight);
    MainWheel(font, r - 0.1866f, 0.5f, wheel(right, 0), kTextLeft);

    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    Line(0.1186f, 0.55f, 0.1402f, 0.55f);
    Line(r - 0.1186f, 0.55f, r - 0.1402f, 0.55f);

    NoseWheel(font, 0.2722f, 0.39f, wheel(centre, 0));
    NoseWheel(font, r - 0.31859f, 0.39f, wheel(centre, 1));
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    Line(0.31859f, 0.44f, r - 0.31859f, 0.44f);

    DrawFuncs::glPrint(font, kLabelSize, r / 2, 0.335f, kCentred, "GEAR");
    DrawFuncs::glPrint(font, kLabelSize, r / 2 - 0.2f, 0.335f, kCentred, "L");
    DrawFuncs::glPrint(font, kLabelSize, r / 2 + 0.2f, 0.335f, kCentred, "R");
    Line(r / 2 - 0.19f, 0.335f, r / 2 - 0.059f, 0.335f);
    Line(r / 2 + 0.059f, 0.335f, r / 2 + 0.19f, 0.335f);
}

void SysScreen::DrawSurfaces(const DataFlightControls* controls) const {
    const float r = Right(), mid = r / 2;
    const std::shared_ptr<Font> font = System() ? System()->GetFont(0) : nullptr;
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    for (float side : {-1.0f, 1.0f}) {
        DrawFuncs::glPrint(font, kLabelSize, mid + side * 0.378f * r, 0.823f, DrawFuncs::kTextCenterX, "AIL");
        DrawFuncs::glPrint(font, kLabelSize, mid + side * 0.254f * r, 0.753f, DrawFuncs::kTextCenterX, "FLT");
        DrawFuncs::glPrint(font, kLabelSize, mid + side * 0.254f * r, 0.772f, DrawFuncs::kTextCenterX, "SPLR");
    }
    DrawFuncs::glPrint(font, kLabelSize, mid, 0.818f, DrawFuncs::kTextCenterX, "ELEV");
    DrawFuncs::glPrint(font, kLabelSize, mid, 0.921f, DrawFuncs::kTextCenterX, "RUDDER");

    const auto readings = Orda::ReadSurfaces(controls);
    using namespace Orda;
    DrawVerticalIndicator(mid - 0.378f * r, 0.727f, readings[kLeftAileron], kPointerLeft, false);
    DrawVerticalIndicator(mid + 0.378f * r, 0.727f, readings[kRightAileron], kPointerRight, false);
    DrawVerticalIndicator(mid - 0.254f * r, 0.727f, readings[kLeftSpoiler], kPointerLeft, true);
    DrawVerticalIndicator(mid + 0.254f * r, 0.727f, readings[kRightSpoiler], kPointerRight, true);
    DrawVerticalIndicator(mid, 0.727f, readings[kElevator], kPointerBoth, false);
    DrawRudderIndicator(mid, 0.875f, readings[kRudder]);
}
