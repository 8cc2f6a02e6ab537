/*
 * Places the panel's knobs, round buttons, rectangular buttons and two three-way levers from the
 * unit-coordinate layout. On each draw it paints the panel picture and then polls the widgets,
 * turning each widget result into a PanelState command code. The levers are set from the state
 * before they are polled. That way a position set by a command elsewhere shows on the panel, and
 * only a move made on the lever itself sends a command. A mutex serialises drawing, and the
 * texture is loaded on the first draw.
 */
#include "plugins/yad/display_control_panel.h"

#include "plugins/yad/panel_layout.h"
#include "plugins/yad/panel_picture.h"
#include "shared/draw/display_setup.h"
#include "shared/ui/widget_outline.h"
#include "varnel/data_yad_command.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"

namespace Yad {

namespace {

// Copies one knob's centre and its three radii. The push radius is the centre area, and the inner
// and outer radii bound the two turning rings.
void PlaceKnob(UI::Selector& knob, const KnobGeometry& at) {
    knob.style = UI::Selector::kKnob;
    knob.centerX = at.centerX;
    knob.centerY = at.centerY;
    knob.pushRadius = at.pushRadius;
    knob.innerRadius = at.innerRadius;
    knob.outerRadius = at.outerRadius;
}

void PlaceRound(UI::Button& button, const RoundButtonGeometry& at) {
    button.shape = UI::Button::kCircle;
    button.x = at.centerX;
    button.y = at.centerY;
    button.radius = at.radius;
}

void PlaceRect(UI::Button& button, const RectGeometry& at) {
    button.shape = UI::Button::kRectangle;
    button.x = at.x;
    button.y = at.y;
    button.width = at.width;
    button.height = at.height;
}

// Every lever starts at the top position, but PollWidgets overwrites it from the state before the
// first poll.
void PlaceSwitch(UI::Switch3& lever, const RectGeometry& at) {
    lever.x = at.x;
    lever.y = at.y;
    lever.width = at.width;
    lever.height = at.height;
    lever.position = UI::Switch3::kTop;
}

// Commands of the row of map buttons, left to right.
constexpr int32_t kMapButtonCommands[7] = {kYADWxr, kYADSta, kYADWpt, kYADArpt, kYADWaypointData, 28, kYADTerr};

}  // namespace

// The widgets are built with the input pointer in their member initialisers. So input must stay
// declared before them, or they would receive an uninitialised pointer.
DisplayControlPanel::DisplayControlPanel(ISystem* system, bool outlineWidgets, UI::Clock clock)
    : system(system), outline(outlineWidgets), state(system), input(system ? system->GetInput() : nullptr),
      container(std::move(clock)) {
    PlaceKnob(minimums, kMinimumsKnob);
    PlaceRound(fpv, kFpvButton);
    PlaceRound(metric, kMetricButton);
    PlaceKnob(baro, kBaroKnob);
    PlaceKnob(mode, kModeKnob);
    PlaceKnob(range, kRangeKnob);
    // The seven map buttons share one size and row height, and only their x positions differ.
    for (int i = 0; i < 7; ++i)
        PlaceRect(mapButtons[i], {kMapButtonX[i], kMapButtonRowY, kMapButtonWidth, kMapButtonHeight});
    PlaceRect(vsd, kVsdButton);
    PlaceSwitch(pointer1, kPointerSwitch1);
    PlaceSwitch(pointer2, kPointerSwitch2);
}

// The lock keeps two windows showing the same panel from polling widgets and applying commands at
// the same time.
void DisplayControlPanel::Draw(const DisplayInfo& info) {
    std::lock_guard<std::mutex> guard(drawing);
    DrawFuncs::setupViewport(info.x, info.y, info.width, info.height);
    container.trackViewport(info.x, info.y, info.width, info.height);
    // The texture is asked for once, on the first draw that has a system. Whatever the load
    // returns is kept and never asked for again.
    if (!textureAsked && system) {
        textureAsked = true;
        texture = system->LoadTexture("Data/tex/YAD.tex");
    }
    // The picture is drawn first and the outline last, so the debug hit areas lie on top.
    DrawPanelPicture(system, texture, info.width, info.height);
    PollWidgets();
    if (outline) UI::outlineWidgets(container);
}

void DisplayControlPanel::PollWidgets() {
    // The push turns into a reset. Turns of the inner ring step the minimums up or down, and turns
    // of the outer ring pick baro or radio minimums.
    switch (minimums.update()) {
        case UI::kSelectorPush: state.Apply(kYADMinimumsReset); break;
        case UI::kSelectorInnerRight: state.Apply(kYADMinimumsUp); break;
        case UI::kSelectorInnerLeft: state.Apply(kYADMinimumsDown); break;
        case UI::kSelectorOuterRight: state.Apply(kYADMinimumsBaro); break;
        case UI::kSelectorOuterLeft: state.Apply(kYADMinimumsRadio); break;
        default: break;
    }
    if (fpv.update() == UI::kButtonPressed) state.Apply(kYADFpv);
    if (metric.update() == UI::kButtonPressed) state.Apply(kYADMetricAltitude);
    switch (baro.update()) {
        case UI::kSelectorPush: state.Apply(kYADStd); break;
        case UI::kSelectorInnerRight: state.Apply(kYADBaroUp); break;
        case UI::kSelectorInnerLeft: state.Apply(kYADBaroDown); break;
        case UI::kSelectorOuterRight: state.Apply(kYADBaroUnitHpa); break;
        case UI::kSelectorOuterLeft: state.Apply(kYADBaroUnitIn); break;
        default: break;
    }
    // The mode and range knobs have an inner radius of zero in the layout, so only the push and
    // the outer ring are handled.
    switch (mode.update()) {
        case UI::kSelectorPush: state.Apply(kYADCtr); break;
        case UI::kSelectorOuterRight: state.Apply(kYADModeUp); break;
        case UI::kSelectorOuterLeft: state.Apply(kYADModeDown); break;
        default: break;
    }
    switch (range.update()) {
        case UI::kSelectorPush: state.Apply(kYADTfc); break;
        case UI::kSelectorOuterRight: state.Apply(kYADRangeUp); break;
        case UI::kSelectorOuterLeft: state.Apply(kYADRangeDown); break;
        default: break;
    }
    // Button i sends kMapButtonCommands[i]. The sixth entry is a code that PanelState::Apply
    // ignores.
    for (int i = 0; i < 7; ++i)
        if (mapButtons[i].update() == UI::kButtonPressed) state.Apply(kMapButtonCommands[i]);
    if (vsd.update() == UI::kButtonPressed) state.Apply(kYADVsd);
    // The switches show what commands set too; a moved lever becomes that position's command.
    UI::Switch3* levers[2] = {&pointer1, &pointer2};
    for (int i = 0; i < 2; ++i) {
        const int shown = state.SwitchPosition(i + 1);
        levers[i]->position = shown;
        const int moved = levers[i]->update();
        // Positions run 1 to 3, and Apply maps Off plus (position − 1) back to that position.
        // Example: lever 1 shows 1, the user moves it to 2, and kYADPointer1Off + 1 is applied.
        // SetPointer then stores 2 and sets the first VOR flag.
        if (moved != shown) state.Apply((i == 0 ? kYADPointer1Off : kYADPointer2Off) + moved - 1);
    }
}

}  // namespace Yad
