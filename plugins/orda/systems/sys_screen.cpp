// Systems page: block fetching and the three groups, drawn in the order hydraulics, wheels,
// surface labels, surface indicators.
#include "plugins/orda/systems/sys_screen.h"

#include "plugins/orda/systems/surface_indicators.h"
#include "shared/draw/palette.h"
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
// The radius is half the box width (2 × 0.023195 = 0.04639), so the ends are full semicircles and
// x + kWheelBoxRadius is the box's horizontal centre.
constexpr float kWheelBoxWidth = 0.04639f;
constexpr float kWheelBoxHeight = 0.09588f;
constexpr float kWheelBoxRadius = 0.023195f;
// Both flags together centre the text on the given point in x and in y.
constexpr unsigned kCentred = DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY;

// Null when there is no system or GetData fails; the caller pairs each id with its block type and
// nothing checks that pairing.
template <typename T>
const T* Fetch(ISystem* system, int32_t id) {
    void* out = nullptr;
    return system != nullptr && system->GetData(id, &out) ? static_cast<const T*>(out) : nullptr;
}

// Picks the side of the box that a main wheel's first value and its bracket are drawn on.
enum TextSide { kTextLeft, kTextRight };

// One main wheel: box with the second value inside, the first value beside it, the bracket.
void MainWheel(Orda::Canvas& c, float x, float y, const GearWheel* wheel, TextSide side) {
    c.SetColor(DrawFuncs::kColorCyan);
    c.RoundedRect(kWheelBoxRadius, x, y, kWheelBoxWidth, kWheelBoxHeight);
    c.SetColor(DrawFuncs::kColorWhite);
    // Without a wheel only the box and bracket are drawn, so the layout stays in place with no
    // values.
    if (wheel != nullptr) {
        // The second value is truncated to an int and centred in the box.
        c.Print(kWheelValueSize, x + kWheelBoxRadius, y + 0.04794f, kCentred, "%d", static_cast<int>(wheel->b));
        // On the left the text is right-aligned to end 0.015 left of the box; on the right it
        // starts at x + 0.06139, just past the bracket's outer edge at x + 0.054637.
        if (side == kTextLeft)
            c.Print(kWheelValueSize, x - 0.015f, y + 0.06701f, DrawFuncs::kTextRight, "%.1f",
                    static_cast<double>(wheel->a));
        else
            c.Print(kWheelValueSize, x + 0.06139f, y + 0.06701f, 0, "%.1f", static_cast<double>(wheel->a));
    }
    // The bracket leaves the box edge, goes 0.008247 out (on the right 0.04639 + 0.008247 =
    // 0.054637 from x), runs down from y + 0.03093 to y + 0.06804 and comes back to the edge.
    const float edge = side == kTextLeft ? x : x + kWheelBoxWidth;
    const float outer = side == kTextLeft ? x - 0.008247f : x + 0.054637f;
    c.Strip(edge, y + 0.03093f);
    c.StripTo(outer, y + 0.03093f);
    c.StripTo(outer, y + 0.06804f);
    c.StripTo(edge, y + 0.06804f);
}

// A nose wheel has the box and the centred second value, with no first value and no bracket.
void NoseWheel(Orda::Canvas& c, float x, float y, const GearWheel* wheel) {
    c.SetColor(DrawFuncs::kColorCyan);
    c.RoundedRect(kWheelBoxRadius, x, y, kWheelBoxWidth, kWheelBoxHeight);
    // The box is drawn before the null check so an empty page still shows the wheel outline.
    if (wheel == nullptr) return;
    c.SetColor(DrawFuncs::kColorWhite);
    c.Print(kWheelValueSize, x + kWheelBoxRadius, y + 0.04794f, kCentred, "%d", static_cast<int>(wheel->b));
}

}  // namespace

// Runs each step: the three block pointers are fetched and published with release stores that pair
// with Draw's acquire loads, and a missing block is stored as null. Only pointers are stored, so
// the draw reads the block's memory as it is at draw time.
void SysScreen::Simulate(float) {
    ISystem* system = System();
    gear_.store(Fetch<DataLandingGear>(system, kDataLandingGear), std::memory_order_release);
    controls_.store(Fetch<DataFlightControls>(system, kDataFlightControls), std::memory_order_release);
    hydraulics_.store(Fetch<DataHydraulics>(system, kDataHydraulics), std::memory_order_release);
}

void SysScreen::Draw() {
    // canvas_ holds state from Begin to Finish, so only one thread may be inside this sequence at
    // a time.
    std::lock_guard<std::mutex> drawing(canvasLock_);
    // With no system the canvas begins with a null font.
    canvas_.Begin(System() ? System()->GetFont(0) : nullptr);
    DrawHydraulics(hydraulics_.load(std::memory_order_acquire));
    DrawWheels(gear_.load(std::memory_order_acquire));
    DrawSurfaces(controls_.load(std::memory_order_acquire));
    canvas_.Finish();
}

void SysScreen::DrawHydraulics(const DataHydraulics* hydraulics) {
    Orda::Canvas& c = canvas_;
    const float r = Right();
    c.SetColor(DrawFuncs::kColorCyan);
    // The frame's x is 0.26 r with width 0.48 r, so it spans 0.26 r to 0.74 r and is centred on r
    // / 2; y runs from 0.15 to 0.254.
    c.RoundedRect(0.008f, 0.26f * r, 0.15f, 0.48f * r, 0.104f);
    // The gap in the frame's top edge that the title sits in.
    c.SetColor(DrawFuncs::kColorBlack);
    // The black rectangle reaches from 0.137 to 0.163, straddling the frame's top edge at 0.15,
    // and 0.083 either side of centre, wide enough for the title printed at that height.
    c.RectFill(r / 2 - 0.083f, 0.137f, r / 2 + 0.083f, 0.163f, Orda::Canvas::kCoverFills);

    c.SetColor(DrawFuncs::kColorCyan);
    c.Print(kLabelSize, r / 2, 0.15f, kCentred, "HYDRAULIC");
    // Print takes a format, so %% prints a single percent sign.
    c.Print(kLabelSize, 0.27f * r, 0.209f, 0, "QTY%%");
    c.Print(kLabelSize, 0.27f * r, 0.236f, 0, "PRESS");
    c.Print(kLabelSize, 0.44f * r, 0.186f, 0, "A");
    c.Print(kLabelSize, 0.62f * r, 0.186f, 0, "B");

    // Labels are always drawn; the values are left out when the block is missing or marked
    // invalid.
    if (hydraulics == nullptr || hydraulics->valid == 0) return;
    c.SetColor(DrawFuncs::kColorWhite);
    // The reservoir fraction is shown as a truncated percentage: 0.876 prints as 87.
    c.Print(kHydraulicValueSize, 0.44f * r, 0.209f, 0, "%d", static_cast<int>(hydraulics->reservoir1 * 100.0f));
    c.Print(kHydraulicValueSize, 0.62f * r, 0.209f, 0, "%d", static_cast<int>(hydraulics->reservoir2 * 100.0f));
    c.Print(kHydraulicValueSize, 0.44f * r, 0.236f, 0, "%d", static_cast<int>(hydraulics->pressure1));
    c.Print(kHydraulicValueSize, 0.62f * r, 0.236f, 0, "%d", static_cast<int>(hydraulics->pressure2));
}

void SysScreen::DrawWheels(const DataLandingGear* gear) {
    Orda::Canvas& c = canvas_;
    const float r = Right();
    // When the block is invalid, every wheel pointer is null and the records bind to the empty
    // local `none`, so gear is never dereferenced.
    const bool valid = gear != nullptr && gear->valid != 0;
    auto wheel = [&](const GearRecord& record, int i) { return valid ? &record.wheel[i] : nullptr; };
    const GearRecord none{};
    const GearRecord& left = valid ? gear->left : none;
    const GearRecord& right = valid ? gear->right : none;
    const GearRecord& centre = valid ? gear->centre : none;

    // On the left gear wheel 0 is the outer box and its value goes left; on the right gear wheel 1
    // is the outer box (at r - 0.11959) and its value goes right.
    MainWheel(c, 0.0732f, 0.5f, wheel(left, 0), kTextLeft);
    MainWheel(c, 0.14021f, 0.5f, wheel(left, 1), kTextRight);
    MainWheel(c, r - 0.11959f, 0.5f, wheel(right, 1), kTextRight);
    MainWheel(c, r - 0.1866f, 0.5f, wheel(right, 0), kTextLeft);

    c.SetColor(DrawFuncs::kColorCyan);
    // Joins the two boxes of each main gear pair at y = 0.55, mirrored about the centre through r
    // - x.
    c.Line(0.1186f, 0.55f, 0.1402f, 0.55f);
    c.Line(r - 0.1186f, 0.55f, r - 0.1402f, 0.55f);

    // The nose boxes start at 0.2722 and r - 0.31859; with width 0.04639 the first ends at
    // 0.31859, so the line at 0.44 spans exactly the gap between their inner edges.
    NoseWheel(c, 0.2722f, 0.39f, wheel(centre, 0));
    NoseWheel(c, r - 0.31859f, 0.39f, wheel(centre, 1));
    c.SetColor(DrawFuncs::kColorCyan);
    c.Line(0.31859f, 0.44f, r - 0.31859f, 0.44f);

    c.Print(kLabelSize, r / 2, 0.335f, kCentred, "GEAR");
    c.Print(kLabelSize, r / 2 - 0.2f, 0.335f, kCentred, "L");
    c.Print(kLabelSize, r / 2 + 0.2f, 0.335f, kCentred, "R");
    // Rules run from 0.19 to 0.059 either side of centre, between the L or R letter and the GEAR
    // title.
    c.Line(r / 2 - 0.19f, 0.335f, r / 2 - 0.059f, 0.335f);
    c.Line(r / 2 + 0.059f, 0.335f, r / 2 + 0.19f, 0.335f);
}

void SysScreen::DrawSurfaces(const DataFlightControls* controls) {
    Orda::Canvas& c = canvas_;
    const float r = Right(), mid = r / 2;
    c.SetColor(DrawFuncs::kColorCyan);
    // side -1 puts a label left of mid and +1 right of it, at a distance that scales with the page
    // width r.
    for (float side : {-1.0f, 1.0f}) {
        c.Print(kLabelSize, mid + side * 0.378f * r, 0.823f, DrawFuncs::kTextCenterX, "AIL");
        c.Print(kLabelSize, mid + side * 0.254f * r, 0.753f, DrawFuncs::kTextCenterX, "FLT");
        c.Print(kLabelSize, mid + side * 0.254f * r, 0.772f, DrawFuncs::kTextCenterX, "SPLR");
    }
    c.Print(kLabelSize, mid, 0.818f, DrawFuncs::kTextCenterX, "ELEV");
    c.Print(kLabelSize, mid, 0.921f, DrawFuncs::kTextCenterX, "RUDDER");

    // controls may be null here; it is passed to ReadSurfaces as it is, and each reading is picked
    // by its surface index below.
    const auto readings = Orda::ReadSurfaces(controls);
    using namespace Orda;
    DrawVerticalIndicator(c, mid - 0.378f * r, 0.727f, readings[kLeftAileron], kPointerLeft, false);
    DrawVerticalIndicator(c, mid + 0.378f * r, 0.727f, readings[kRightAileron], kPointerRight, false);
    // The spoilers are the only indicators drawn with the last argument true.
    DrawVerticalIndicator(c, mid - 0.254f * r, 0.727f, readings[kLeftSpoiler], kPointerLeft, true);
    DrawVerticalIndicator(c, mid + 0.254f * r, 0.727f, readings[kRightSpoiler], kPointerRight, true);
    DrawVerticalIndicator(c, mid, 0.727f, readings[kElevator], kPointerBoth, false);
    // The rudder has its own horizontal indicator, centred below the RUDDER label's row.
    DrawRudderIndicator(c, mid, 0.875f, readings[kRudder]);
}
