// The line across the top of the standby display: the approach mode word on the left and the
// standby barometric setting on the right, both from block 41 when some provider answers for it.
#include <cstdio>

#include "plugins/weko/instruments.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

constexpr float kHpaToInches = 0.02952998f;
constexpr float kLineY = 0.075f;
constexpr float kLineSize = 0.045f;

}  // namespace

ModeLineText modeLineText(const DataStandbyPanel& panel) {
    ModeLineText text;
    if (panel.approachMode == kStandbyModeApproach) text.mode = "APP";
    if (panel.approachMode == kStandbyModeBackCourse) text.mode = "BCRS";
    char buffer[32] = "";
    if (panel.std)
        std::snprintf(buffer, sizeof(buffer), "STD");
    else if (panel.unitHpa)
        std::snprintf(buffer, sizeof(buffer), "%.2f HPA", panel.baroSetting);
    else if (panel.unitIn)
        std::snprintf(buffer, sizeof(buffer), "%.2f IN", panel.baroSetting * kHpaToInches);
    text.baro = buffer;
    return text;
}

void drawModeLine(const FontPtr& font, const DataStandbyPanel* panel, float width) {
    if (!panel) return;
    const ModeLineText text = modeLineText(*panel);
    const DrawFuncs::TextBatch line;
    DrawFuncs::setColor(DrawFuncs::kColorGreen);
    if (!text.mode.empty())
        DrawFuncs::glPrint(font, kLineSize, kSpeedTapeWidth + 0.02f, kLineY, DrawFuncs::kTextCenterY, "%s",
                           text.mode.c_str());
    DrawFuncs::setColor(DrawFuncs::kColorCyan);
    if (!text.baro.empty())
        DrawFuncs::glPrint(font, kLineSize, width - kAltitudeTapeWidth - 0.01f, kLineY,
                           DrawFuncs::kTextRight | DrawFuncs::kTextCenterY, "%s", text.baro.c_str());
}

}  // namespace Weko
