/*
 * Lets the user move or resize one display's rectangle from the keyboard and marks that display
 * with a pulsing red overlay plus a line of mode text. Update reads F2 and the arrow keys, changes
 * the rectangle held by the shared Display through Get and Set, and advances the pulse; Draw then
 * shows the result. Every configurator shares one mode in a file-level atomic, so F2 in any window
 * switches all of them. Call Update before Draw in each frame, because Draw reads the alpha that
 * Update leaves.
 */
#include "host/window/display_configurator.h"

#include <GL/gl.h>

#include <cstdio>

#include "host/window/overlay_text.h"
#include "host/window/window.h"
#include "varnel/i_input.h"

namespace Host {

namespace {
// The mode is one atomic shared by every configurator, so windows on other render threads can read
// it while one thread flips it.
std::atomic<int> sharedMode{DisplayConfigurator::kPosition};
constexpr float kOverlayTextPixels = 9.0f;
}  // namespace

DisplayConfigurator::Mode DisplayConfigurator::CurrentMode() {
    return static_cast<Mode>(sharedMode.load());
}

void DisplayConfigurator::SetMode(Mode mode) {
    sharedMode = mode;
}

DisplayConfigurator::DisplayConfigurator(std::shared_ptr<Display> display) : target(std::move(display)) {}

void DisplayConfigurator::Update(IInput* input, float dt) {
    // F2 toggles between the two modes; pressing it in any window changes the mode for all of
    // them.
    if (input->WasKeyPressed(kKeyF2)) SetMode(CurrentMode() == kPosition ? kScale : kPosition);
    Display::Rect rect = target->Get();
    if (CurrentMode() == kPosition) {
        // The step scales with frame time, so speed does not depend on frame rate; at 20 pixels
        // per second and dt 0.016 the step is 0.32 pixels.
        float step = kMovePixelsPerSecond * dt;
        // Up adds to y, which matches the bottom-left origin of the glViewport call that Draw
        // makes with these values.
        if (input->IsKeyDown(kKeyUp)) rect.y += step;
        if (input->IsKeyDown(kKeyDown)) rect.y -= step;
        if (input->IsKeyDown(kKeyLeft)) rect.x -= step;
        if (input->IsKeyDown(kKeyRight)) rect.x += step;
    } else {
        float factor = 1.0f;
        // If Up and Down are both held, Down wins because it is assigned last; at dt 0.016 Up
        // gives a factor of 1.00048.
        if (input->IsKeyDown(kKeyUp)) factor = 1.0f + kScalePerSecond * dt;
        if (input->IsKeyDown(kKeyDown)) factor = 1.0f - kScalePerSecond * dt;
        rect.width *= factor;
        rect.height *= factor;
    }
    target->Set(rect);

    // A two-second pulse between 0 and 1.
    highlightAlpha += rising ? dt : -dt;
    // The alpha starts at 0.5 and rises, so it reaches 1 after 0.5 s and falls to 0 over the next
    // second; each later full cycle takes two seconds.
    if (highlightAlpha >= 1.0f) {
        highlightAlpha = 1.0f;
        rising = false;
    } else if (highlightAlpha <= 0.0f) {
        highlightAlpha = 0.0f;
        rising = true;
    }
}

void DisplayConfigurator::Draw(const std::shared_ptr<Font>& font) const {
    Display::Rect rect = target->Get();
    // The float rectangle is truncated to whole pixels for the viewport.
    int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glScalef(static_cast<float>(width), static_cast<float>(height), 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The quad's alpha follows the pulse that Update advances.
    glColor4f(1.0f, 0.0f, 0.0f, highlightAlpha);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    // The pops restore both of the caller's matrices and leave modelview as the current mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    char text[128];
    // snprintf cuts the text at 127 characters, so a long line is shortened and never overruns the
    // buffer.
    snprintf(text, sizeof(text), "Display configuration in progress (mode - %s) (display - %d)",
             CurrentMode() == kPosition ? "position" : "scale", target->type);
    DrawOverlayText(font, 500, 200, 4, 10.0f, 10.0f, kOverlayTextPixels, text);
}

}  // namespace Host
