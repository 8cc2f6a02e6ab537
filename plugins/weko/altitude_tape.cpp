// The altitude tape at the standby display's right edge: 800 ft per display height, labels every
// 200 ft with the thousands large, bars at whole thousands, and a rolling readout whose last
// wheel counts in twenty-foot steps; the amber "ALT" flag while the altitude block is missing.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plugins/weko/instruments.h"
#include "plugins/weko/opaque_fill.h"
#include "plugins/weko/rolling_digits.h"
#include "plugins/weko/scissor_window.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

// Used for the large thousands digits, the two left readout wheels, the "-" sign and the ALT
// letters. It is also the margin by which drawScale keeps labels whose centre lies just outside
// the window.
constexpr float kThousandsSize = 0.06f;
constexpr float kHundredsSize = 0.05f;
// The whole-thousand ticks start this far left of the tape. drawAltitudeTape widens its scissor
// window by the same amount, so the two must stay equal or the long ticks are cut.
constexpr float kThousandTickExtra = 0.0169195f;

void outline(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void drawScale(const FontPtr& font, float altitude, float width) {
    const float left = width - kAltitudeTapeWidth;
    // The top label is the 200 ft step at or below the altitude plus 600, so the nine labels run
    // from 600 ft above it to 1000 ft below it. For example, 2350 ft gives floor(11.75) = 11, so
    // top is 2800 and the labels are 2800 down to 1200. floor keeps this right below zero: -150 ft
    // gives -1, so top is 400.
    const int top = static_cast<int>(std::floor(altitude / 200.0f)) * 200 + 600;
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    glBegin(GL_LINES);
    for (int i = 0; i < 9; ++i) {
        const int label = top - 200 * i;
        // y grows down the screen, so a label above the current altitude lands above the tape
        // centre. The half tick sits 100 ft below each label.
        const float y = kTapeCentreY + (altitude - label) / kFeetPerHeight;
        const float yHalf = kTapeCentreY + (altitude - (label - 100)) / kFeetPerHeight;
        // C++ remainder keeps the dividend's sign, so 0 and negative thousands such as -1000 also
        // count as whole thousands.
        const bool thousand = label % 1000 == 0;
        glVertex2f(thousand ? left - kThousandTickExtra : left, y);
        glVertex2f(left + kAltitudeTickLength, y);
        glVertex2f(left, yHalf);
        glVertex2f(left + kAltitudeTickLength, yHalf);
        if (thousand) {
            for (float side : {-0.03f, 0.03f}) {
                glVertex2f(width - 0.12f, y + side);
                glVertex2f(width, y + side);
            }
        }
    }
    glEnd();
    const DrawFuncs::TextBatch labels;
    for (int i = 0; i < 9; ++i) {
        const int label = top - 200 * i;
        const float y = kTapeCentreY + (altitude - label) / kFeetPerHeight;
        // Only the text is culled; lines outside the window are left to the scissor.
        if (y < -kThousandsSize || y > 1.0f + kThousandsSize) continue;  // outside the window
        // altitudeLabel drops the sign, so labels below zero read like those above it.
        const AltitudeLabel text = altitudeLabel(label);
        DrawFuncs::glPrint(font, kThousandsSize, width - 0.21f, y, DrawFuncs::kTextCenterY, "%s", text.thousands);
        DrawFuncs::glPrint(font, kHundredsSize, width - 0.12f, y, DrawFuncs::kTextCenterY, "%s", text.hundreds);
    }
}

void drawReadout(const FontPtr& font, float altitude, float width) {
    const float centreY = kTapeCentreY + kReadoutDrop;
    const float top = centreY - kReadoutHalf, bottom = centreY + kReadoutHalf;
    const float left = width - kAltitudeReadoutWidth;
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    {
        // The braces end the opaque fill before the scissor window and the drums.
        const OpaqueFill opaque;
        glRectf(left, top, width, bottom);
    }
    const ScissorWindow window(left, top, width, bottom);
    int digits[4];
    float rolls[4];
    // The wheels turn on the absolute value. The "-" appears only from -20 ft down, so -10 ft
    // shows no sign.
    const double magnitude = std::fabs(static_cast<double>(altitude));
    counterWheels(magnitude, 20, 5, 4, digits, rolls);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const DrawFuncs::TextBatch drums;
    // The wheels go from the rightmost, digits[0] at 20 ft steps, to the leftmost, digits[3].
    drawDrum(font, {width - 0.056f, kHundredsSize, digits[0], rolls[0], 5, 20, false, true}, centreY);
    drawDrum(font, {width - 0.104f, kHundredsSize, digits[1], rolls[1], 10, 1, magnitude < 100.0, false}, centreY);
    drawDrum(font, {width - 0.153f, kThousandsSize, digits[2], rolls[2], 10, 1, magnitude < 1000.0, false}, centreY);
    drawDrum(font, {width - 0.191f, kThousandsSize, digits[3], rolls[3], 10, 1, true, false}, centreY);
    if (altitude <= -20.0f)
        DrawFuncs::glPrint(font, kThousandsSize, left + 0.035f, centreY,
                           DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "-");
}

}  // namespace

AltitudeLabel altitudeLabel(int feet) {
    // The thousands keep their leading zero ("02" of 2200), as the tape's labels are laid out:
    // the large pair always two wide, the small hundreds after it.
    AltitudeLabel label;
    // The thousands buffer holds up to seven digits. The hundreds are always three digits, because
    // the remainder is below 1000.
    const int magnitude = std::abs(feet);
    std::snprintf(label.thousands, sizeof(label.thousands), "%02d", magnitude / 1000);
    std::snprintf(label.hundreds, sizeof(label.hundreds), "%03d", magnitude % 1000);
    return label;
}

void drawAltitudeTape(const FontPtr& font, const DataAltitude* altitude, float width) {
    const float left = width - kAltitudeTapeWidth;
    // With no block, the tape returns here with no readout box. The letters A, L and T stack at
    // 0.42, 0.50 and 0.58 inside the amber box.
    if (!altitude) {
        DrawFuncs::setColor(DrawFuncs::kColorGrey);
        glRectf(left, 0.0f, width, 1.0f);
        DrawFuncs::setColor(DrawFuncs::kColorBlack);
        glRectf(left + 0.07f, 0.36f, left + 0.165f, 0.64f);
        DrawFuncs::setColor(DrawFuncs::kColorAmber);
        outline(left + 0.07f, 0.36f, left + 0.165f, 0.64f);
        const char* letters[] = {"A", "L", "T"};
        const DrawFuncs::TextBatch flag;
        for (int i = 0; i < 3; ++i)
            DrawFuncs::glPrint(font, kThousandsSize, left + 0.1175f, 0.42f + 0.08f * i,
                               DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%s", letters[i]);
        return;
    }
    const float value = altitude->indicatedAltitude;
    // The window reaches a little left of the tape for the longer ticks at whole thousands.
    {
        const ScissorWindow window(left - kThousandTickExtra, 0.0f, width, 1.0f);
        DrawFuncs::setColor(DrawFuncs::kColorGrey);
        {
            const OpaqueFill opaque;
            glRectf(left, 0.0f, width, 1.0f);
        }
        drawScale(font, value, width);
    }
    drawReadout(font, value, width);
    // The border is drawn after drawReadout returns, so its lines on the box edges are not clipped
    // by that function's window.
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const float centreY = kTapeCentreY + kReadoutDrop;
    outline(width - kAltitudeReadoutWidth, centreY - kReadoutHalf, width, centreY + kReadoutHalf);
}

}  // namespace Weko
