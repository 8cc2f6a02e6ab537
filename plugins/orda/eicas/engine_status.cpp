// The engine status columns: a header per engine and five slots, the middle one the low oil
// pressure annunciator. Without engine data the annunciator stays dark.
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

// Column positions and slot sizes are in the frame already scaled by kColumnScale, so column 2
// sits at 1.04 × 0.75 = 0.78 of the section's units.
constexpr float kColumnScale = 0.75f;
constexpr float kColumnX[2] = {0.42f, 1.04f};
constexpr float kFirstSlotY = 0.1337f;
constexpr float kSlotHeight = 0.19f;
constexpr float kSlotHalfWidth = 0.275f;

void DrawColumn(const Section& s, int engine, bool lowOil) {
    Orda::Canvas& c = s.canvas;
    c.Push();
    c.Translate(kColumnX[engine], 0.0f);
    c.SetColor(kColorGrey);
    c.RectFill(-0.13f, 0.0f, 0.13f, 0.11f);
    c.SetColor(kColorCyan);
    c.Print(0.05f, 0.0f, 0.05974f, kTextCenterX | kTextCenterY, engine == 0 ? "ENG 1" : "ENG 2");
    for (int slot = 0; slot < 5; ++slot) {
        const float y = kFirstSlotY + slot * kSlotHeight;
        // Slot 2 runs from y 0.5137 to 0.7037 and is the only slot with content; the other four
        // stay bare grey outlines.
        if (slot == 2) {
            DrawAnnunciator(s, -kSlotHalfWidth, y, 2.0f * kSlotHalfWidth, kSlotHeight, 0.01f, kColorAmber, "LOW OIL",
                            "PRESSURE", lowOil);
            continue;
        }
        c.SetColor(kColorGrey);
        c.RectOutline(-kSlotHalfWidth, y, kSlotHalfWidth, y + kSlotHeight);
    }
    c.Pop();
}

}  // namespace

void DrawEngineStatus(const Section& s, const EicasInputs& in) {
    s.canvas.Push();
    s.canvas.Scale(kColumnScale, kColumnScale);
    for (int i = 0; i < 2; ++i)
        DrawColumn(s, i, in.enginesValid && in.engine[i].oilPressure < kLowOilPressurePsi);
    s.canvas.Pop();
}

}  // namespace Eicas
