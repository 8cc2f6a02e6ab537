/*
 * Ties widgets to their container and gives them the mouse, clock and click tests they poll with.
 * The container lists its widgets by pointer: each widget adds itself on construction and removes
 * itself on destruction, while a container destroyed first nulls their back pointers. Projections
 * are cached per widget, and the container drops them when the viewport changes.
 */
#include "shared/ui/ui_object.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "platform/program_clock.h"
#include "shared/debug/debug.h"
#include "shared/ui/highlight.h"
#include "shared/ui/hold_repeat.h"
#include "varnel/i_input.h"

namespace UI {

Container::Container(Clock clock) : clock(std::move(clock)) {}

Container::~Container() {
    // Nulling the back pointers keeps later widget destructors from erasing from a freed list.
    for (Object* widget : list) widget->container = nullptr;
}

double Container::now() const {
    return clock ? clock() : Platform::Now();
}

void Container::trackViewport(int x, int y, int width, int height) {
    // A zero height gives aspect 0 rather than a division by zero.
    const float newAspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    if (newAspect != aspect) {
        Log(kLogInfo, "UI", "ResizeUIContainer");
        aspect = newAspect;
    }
    const int next[4] = {x, y, width, height};
    // Any change drops projections even when the aspect stays the same: going from 800x600 to
    // 1024x768 logs nothing but still re-projects.
    if (!std::equal(next, next + 4, viewport)) {
        std::copy(next, next + 4, viewport);
        dropProjections();
    }
}

void Container::dropProjections() {
    for (Object* widget : list) widget->dropProjection();
}

Object::Object(Container* owner, IInput* input) : input(input), container(owner) {
    if (container) container->list.push_back(this);
}

Object::~Object() {
    if (container) {
        auto& list = container->list;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

double Object::now() const {
    return container ? container->now() : Platform::Now();
}

bool Object::mouseInUnits(float* x, float* y) {
    if (!input) return false;
    // Cached on the first poll, so that poll must run while the panel's unit-space matrices and
    // viewport are current in GL.
    if (!projection) {
        projection = std::make_unique<ProjectionState>();
        glGetDoublev(GL_MODELVIEW_MATRIX, projection->modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection->projection);
        GLint view[4];
        glGetIntegerv(GL_VIEWPORT, view);
        std::copy(view, view + 4, projection->viewport);
    }
    int32_t mouseX = 0, mouseY = 0;
    input->GetMousePosition(&mouseX, &mouseY);
    GLint view[4];
    std::copy(projection->viewport, projection->viewport + 4, view);
    GLdouble ux = 0.0, uy = 0.0, uz = 0.0;
    if (gluUnProject(mouseX, mouseY, 0.0, projection->modelview, projection->projection, view, &ux, &uy, &uz) !=
        GL_TRUE)
        return false;
    *x = static_cast<float>(ux);
    *y = static_cast<float>(uy);
    return true;
}

bool Object::clicked() {
    return input && input->WasKeyPressed(kMouseButton);
}

bool Object::held() {
    return input && input->IsKeyDown(kMouseButton);
}

int Object::pollUpDown(HoldRepeat& repeat, float x, float y, float width, float height, float px, float py) {
    const bool down = held();
    if (!down) repeat.release();
    // Edges count as hits; outside, 1 is returned before the click is read, and the repeat keeps
    // its state.
    if (px < x || px > x + width || py < y || py > y + height) return 1;
    const float half = height / 2.0f;
    const bool upper = py < y + half;
    highlightRect(x, upper ? y : y + half, width, half);
    const int code = upper ? 2 : 3;
    return repeat.poll(code, down, clicked(), now()) ? code : 1;
}

}  // namespace UI
