// The airspeed tape at the standby display's left edge: 120 kt per display height, labels every
// 20 kt, and a rolling readout; the amber "SPD" flag while the airspeed block is missing.
#include <GL/gl.h>

#include <cmath>

#include "plugins/weko/instruments.h"
#include "plugins/weko/opaque_fill.h"
#include "plugins/weko/rolling_digits.h"
#include "plugins/weko/scissor_window.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

// Text height shared by the scale labels, the readout's drums and the SPD flag letters; drawScale
// also uses it as the margin by which a label may stand outside the tape and still print.
constexpr float kLabelSize = 0.06f;

// Edges of the rectangle as one closed loop in the current colour and line width.
void outline(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void drawScale(const FontPtr& font, float speed) {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    // The highest label is 80 kt above the multiple of 20 at or below the speed; e.g. 137 kt gives
    // 120 + 80 = 200, so the nine labels run from 200 down to 40.
    const int top = static_cast<int>(std::floor(speed / 20.0f)) * 20 + 80;
    glBegin(GL_LINES);
    for (int i = 0; i < 9; ++i) {
        const int label = top - 20 * i;
        // Each label gets a tick and so does the half step 10 kt below it; ticks under zero are
        // dropped.
        for (int tick : {label, label - 10}) {
            if (tick < 0) continue;
            // y grows downward, so speeds above the current one sit above the centre: tick 200 at
            // 137 kt lands at 0.5 - 63/120, just above the top; ticks are not culled and rely on
            // the ScissorWindow that drawSpeedTape sets around this call.
            const float y = kTapeCentreY + (speed - tick) / kKnotsPerHeight;
            glVertex2f(kSpeedTapeWidth - kSpeedTickLength, y);
            glVertex2f(kSpeedTapeWidth, y);
        }
    }
    glEnd();
    const DrawFuncs::TextBatch labels;
    for (int i = 0; i < 9; ++i) {
        const int label = top - 20 * i;
        if (label < 0) continue;
        const float y = kTapeCentreY + (speed - label) / kKnotsPerHeight;
        if (y < -kLabelSize || y > 1.0f + kLabelSize) continue;  // outside the window
        DrawFuncs::glPrint(font, kLabelSize, kSpeedLabelX, y, DrawFuncs::kTextRight | DrawFuncs::kTextCenterY, "%d",
                           label);
    }
}

void drawReadout(const FontPtr& font, float speed) {
    const float centreY = kTapeCentreY + kReadoutDrop;
    const float top = centreY - kReadoutHalf, bottom = centreY + kReadoutHalf;
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    {
        const OpaqueFill opaque;
        glRectf(0.0f, top, kSpeedReadoutWidth, bottom);
    }
    // Declared after the fill so it spans the rest of the function and clips drum labels that roll
    // past the box's top and bottom.
    const ScissorWindow window(0.0f, top, kSpeedReadoutWidth, bottom);
    int digits[3];
    float rolls[3];
    // Units, tens and hundreds of whole knots: 129.4 kt gives digits 9, 2, 1 with rolls 0.4, 0.4,
    // 0, since the units wheel shows its last label and carries into the tens.
    counterWheels(speed, 1, 10, 3, digits, rolls);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const DrawFuncs::TextBatch drums;
    drawDrum(font, {0.13f, kLabelSize, digits[0], rolls[0], 10, 1, false, true}, centreY);
    drawDrum(font, {0.085f, kLabelSize, digits[1], rolls[1], 10, 1, false, false}, centreY);
    // The hundreds wheel blanks its zero, so speeds under 100 show two digits.
    drawDrum(font, {0.04f, kLabelSize, digits[2], rolls[2], 10, 1, true, false}, centreY);
}

}  // namespace

void drawSpeedTape(const FontPtr& font, const DataAirspeed* airspeed) {
    // A null block gives a grey tape and an amber-framed box with S, P, D stacked downward, and
    // nothing else.
    if (!airspeed) {
        DrawFuncs::setColor(DrawFuncs::kColorGrey);
        glRectf(0.0f, 0.0f, kSpeedTapeWidth, 1.0f);
        DrawFuncs::setColor(DrawFuncs::kColorBlack);
        glRectf(0.035f, 0.36f, 0.13f, 0.64f);
        DrawFuncs::setColor(DrawFuncs::kColorAmber);
        outline(0.035f, 0.36f, 0.13f, 0.64f);
        const char* letters[] = {"S", "P", "D"};
        const DrawFuncs::TextBatch flag;
        for (int i = 0; i < 3; ++i)
            DrawFuncs::glPrint(font, kLabelSize, 0.0825f, 0.42f + 0.08f * i,
                               DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%s", letters[i]);
        return;
    }
    const float speed = airspeed->indicatedAirspeed;
    {
        // The tape's clip ends with this block, before drawReadout sets its own.
        const ScissorWindow window(0.0f, 0.0f, kSpeedWindowWidth, 1.0f);
        DrawFuncs::setColor(DrawFuncs::kColorGrey);
        {
            const OpaqueFill opaque;
            glRectf(0.0f, 0.0f, kSpeedTapeWidth, 1.0f);
        }
        drawScale(font, speed);
    }
    // Drawn after the scale so its black box covers the scale where they overlap.
    drawReadout(font, speed);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const float centreY = kTapeCentreY + kReadoutDrop;
    // The white frame is drawn once drawReadout's scissor has been restored, so it is not held to
    // the readout's clip.
    outline(0.0f, centreY - kReadoutHalf, kSpeedReadoutWidth, centreY + kReadoutHalf);
}

}  // namespace Weko
