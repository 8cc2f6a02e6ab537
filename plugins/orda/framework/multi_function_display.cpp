// Display unit: split drawing, separator, empty-slot text and the optional screen frame.
#include "plugins/orda/framework/multi_function_display.h"

#include <GL/gl.h>

#include <utility>

#include "shared/draw/palette.h"
#include "shared/draw/text.h"
#include "varnel/config.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"

// Returns a copy made while the lock is held. The copied shared_ptrs keep both screens alive for
// the caller even if a select push replaces a slot straight after.
MultiFunctionDisplay::Slots MultiFunctionDisplay::GetSlots() const {
    std::lock_guard<std::mutex> guard(lock_);
    return slots_;
}

void MultiFunctionDisplay::SetSlots(Slots slots) {
    std::lock_guard<std::mutex> guard(lock_);
    slots_ = std::move(slots);
}

// Screen and split mode change under one lock, so a draw never pairs the new screen with the old
// mode.
void MultiFunctionDisplay::SetSlotA(std::shared_ptr<MultiFunctionDisplayScreen> screen, int32_t splitMode) {
    std::lock_guard<std::mutex> guard(lock_);
    slots_.a = std::move(screen);
    slots_.splitMode = splitMode;
}

void MultiFunctionDisplay::SetSlotB(std::shared_ptr<MultiFunctionDisplayScreen> screen, int32_t splitMode) {
    std::lock_guard<std::mutex> guard(lock_);
    slots_.b = std::move(screen);
    slots_.splitMode = splitMode;
}

// Works on a copy, so screen Simulate calls run outside the lock and a select push is not held up
// by them. When a and b hold the same screen, as the first officer's inboard unit does at
// start-up, that screen is simulated twice per step.
void MultiFunctionDisplay::Simulate(float dt) {
    const Slots slots = GetSlots();
    if (slots.a) slots.a->Simulate(dt);
    if (slots.b) slots.b->Simulate(dt);
}

void MultiFunctionDisplay::Draw(const DisplayInfo& display) {
    const Slots slots = GetSlots();
    const Orda::UnitLayout layout = Orda::LayoutUnit(display.x, display.y, display.width, display.height, slots.splitMode);
    // The aspect rule can leave a zero or negative size; then nothing is drawn, not even the
    // separator.
    if (layout.unit.width <= 0 || layout.unit.height <= 0) return;

    // Stencil clears inside a screen then touch its own region only, not the whole window.
    glEnable(GL_SCISSOR_TEST);
    if (layout.drawA) DrawScreen(slots.a.get(), layout.a, layout.unit);
    if (layout.drawB && slots.splitMode != Orda::kSplitFullA) DrawScreen(slots.b.get(), layout.b, layout.unit);
    // Scissoring is turned off before the separator because the bar straddles the A/B boundary.
    // With B's scissor box still active, its left half would be clipped away.
    glDisable(GL_SCISSOR_TEST);

    if (layout.drawSeparator) {
        const Orda::PixelRect& bar = layout.separator;
        glViewport(bar.x, bar.y, bar.width, bar.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, bar.width, bar.height, 0.0, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // One unit equals the bar height. The quad then spans minus to plus height across and the
        // full height down, so clipping to the viewport makes it fill the bar exactly. For
        // example, an 8×600 bar gets a quad from -600 to 600 in x, and only 0 to 8 shows.
        glScalef(static_cast<float>(bar.height), static_cast<float>(bar.height), 1.0f);
        glColor3f(0.5f, 0.5f, 0.5f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    }
}

void MultiFunctionDisplay::DrawScreen(MultiFunctionDisplayScreen* screen, const Orda::PixelRect& region,
                                      const Orda::PixelRect& unit) {
    glViewport(region.x, region.y, region.width, region.height);
    glScissor(region.x, region.y, region.width, region.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Pixel coordinates with y flipped, so 0 is the top of the region as the screens expect.
    glOrtho(0.0, region.width, region.height, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // One unit equals the unit's pixel height, so y runs 0 to 1 over the region and x runs 0 to
    // region.width / unit.height.
    glScalef(static_cast<float>(unit.height), static_cast<float>(unit.height), 1.0f);
    glLineWidth(2.0f);

    if (screen == nullptr) {
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        DrawFuncs::glPrint(system_ ? system_->GetFont(0) : nullptr, 0.02f, 1.0f / 3.0f, 0.5f,
                           DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "SELECT MFD");
        return;
    }

    // This reduces to region.width / unit.height, the right edge in unit coordinates. For an
    // 800×600 unit in third-A mode, screen A is 266 px wide, giving 266/600 ≈ 0.443.
    const float aspect = (static_cast<float>(region.width) / static_cast<float>(unit.width)) *
                         (static_cast<float>(unit.width) / static_cast<float>(unit.height));
    // Both bounds and pixel rect are rewritten only when the bounds differ from (0, aspect, 0, 1).
    // Exact compares hold because aspect is computed the same way on every draw.
    if (screen->Left() != 0.0f || screen->Right() != aspect || screen->Top() != 0.0f || screen->Bottom() != 1.0f) {
        screen->SetBounds(0.0f, aspect, 0.0f, 1.0f);
        screen->SetPixelRect(region.x, region.y, region.width, region.height);
    }

    // The frame is drawn before the screen's own Draw, so screen content lands over it.
    if (FrameWanted()) {
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        glBegin(GL_LINE_LOOP);
        glVertex2f(screen->Left(), screen->Top());
        glVertex2f(screen->Left(), screen->Bottom());
        glVertex2f(screen->Right(), screen->Bottom());
        glVertex2f(screen->Right(), screen->Top());
        glEnd();
    }

    screen->Draw();
}

// Read on every screen draw. A missing system, settings, "Windows" class or "drawFrame" key, or
// any value other than exactly 1.0, means no frame.
bool MultiFunctionDisplay::FrameWanted() const {
    if (system_ == nullptr) return false;
    const std::shared_ptr<Config::Class> settings = system_->GetSettings();
    if (!settings) return false;
    const std::shared_ptr<Config::Class> windows = settings->FindClass("Windows");
    double drawFrame = 0.0;
    return windows && windows->GetNumber("drawFrame", &drawFrame) && drawFrame == 1.0;
}
