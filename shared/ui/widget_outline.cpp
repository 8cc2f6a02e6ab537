/*
 * Draws every widget's hit area in the container, picking the shape by dynamic type: Button, then
 * Selector (its knob subclasses included), then Switch3; any other widget draws nothing. Each
 * outline mirrors the widget's own hit test, so a rectangle splits into the two halves the up/down
 * poll tells apart.
 */
#include "shared/ui/widget_outline.h"

#include <GL/gl.h>

#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "shared/ui/button.h"
#include "shared/ui/selector.h"
#include "shared/ui/switch3.h"

namespace UI {

namespace {

void rect(float x, float y, float width, float height) {
    // Sets amber on each call, so the circle's cyan never carries over to the square.
    DrawFuncs::setColor(DrawFuncs::kColorAmber);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

void circleInSquare(float cx, float cy, float radius) {
    // A zero radius draws nothing, which drops the absent inner knob (innerRadius 0).
    if (radius <= 0.0f) return;
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    DrawFuncs::drawCircle(cx, cy, radius);
    // The square is drawn too because the hit tests compare each axis with the radius, so corners
    // outside the circle still hit.
    rect(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

}  // namespace

void outlineWidgets(const Container& container) {
    for (const Object* widget : container.widgets()) {
        if (auto* button = dynamic_cast<const Button*>(widget)) {
            if (button->shape == Button::kCircle)
                circleInSquare(button->x, button->y, button->radius);
            else
                rect(button->x, button->y, button->width, button->height);
        } else if (auto* selector = dynamic_cast<const Selector*>(widget)) {
            if (selector->style == Selector::kRectangle) {
                rect(selector->x, selector->y, selector->width, selector->height / 2.0f);
                rect(selector->x, selector->y + selector->height / 2.0f, selector->width, selector->height / 2.0f);
            } else {
                circleInSquare(selector->centerX, selector->centerY, selector->pushRadius);
                circleInSquare(selector->centerX, selector->centerY, selector->innerRadius);
                circleInSquare(selector->centerX, selector->centerY, selector->outerRadius);
            }
        } else if (auto* lever = dynamic_cast<const Switch3*>(widget)) {
            rect(lever->x, lever->y, lever->width, lever->height / 2.0f);
            rect(lever->x, lever->y + lever->height / 2.0f, lever->width, lever->height / 2.0f);
        }
    }
}

}  // namespace UI
