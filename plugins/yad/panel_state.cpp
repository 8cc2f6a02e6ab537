/*
 * Holds the display control panel's settings record behind one mutex and changes it by command
 * code. Apply is the single entry point, and its helpers run with the lock already held.
 * Construction and every change of the barometric value push the active setting to the simulator
 * as a baro-set write. The pointer levers' positions are kept beside the record, so the panel can
 * show positions that commands set.
 */
#include "plugins/yad/panel_state.h"

#include <cstring>

#include "plugins/yad/range_steps.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_yad_command.h"
#include "varnel/i_system.h"

namespace Yad {

namespace {

constexpr float kStandardBaro = 1013.0f;
constexpr float kBaroHighest = 1084.0f;  // + applies up to here, so 1085 is the top
constexpr float kBaroLowest = 745.0f;    // - applies down to here, so 744 is the bottom
constexpr float kMinimumsStep = 10.0f;
constexpr float kMinimumsReset = 700.0f;

void Toggle(uint8_t& flag) {
    flag = flag ? 0 : 1;
}

}  // namespace

// The lock is taken because SendBaro expects it. The simulator link starts out with the record's
// initial active value.
PanelState::PanelState(ISystem* system) : system(system) {
    std::lock_guard<std::mutex> guard(lock);
    SendBaro();
}

// 2 selects the second lever, and any other number selects the first.
int PanelState::SwitchPosition(int which) const {
    std::lock_guard<std::mutex> guard(lock);
    return switchPosition[which == 2 ? 1 : 0];
}

void PanelState::Apply(int32_t command, int32_t argument) {
    std::lock_guard<std::mutex> guard(lock);
    switch (command) {
        case kYADMinimumsRadio:
            record.minimumsRadio = 1;
            record.minimumsBaro = 0;
            break;
        case kYADMinimumsBaro:
            record.minimumsBaro = 1;
            record.minimumsRadio = 0;
            break;
        // Minimums move in steps of 10 and reset to 700.
        case kYADMinimumsUp: record.minimums += kMinimumsStep; break;
        case kYADMinimumsDown: record.minimums -= kMinimumsStep; break;
        case kYADMinimumsReset: record.minimums = kMinimumsReset; break;
        case kYADFpv: Toggle(record.fpv); break;
        case kYADMetricAltitude: Toggle(record.metricAltitude); break;
        case kYADBaroUnitIn:
            record.baroUnitIn = 1;
            record.baroUnitHpa = 0;
            break;
        case kYADBaroUnitHpa:
            record.baroUnitHpa = 1;
            record.baroUnitIn = 0;
            break;
        case kYADBaroUp: BaroStep(1.0f); break;
        case kYADBaroDown: BaroStep(-1.0f); break;
        case kYADStd: ToggleStd(); break;
        case kYADModeUp:
            if (record.mode < kYADModePln) ++record.mode;
            break;
        case kYADModeDown:
            if (record.mode > kYADModeApp) --record.mode;
            break;
        case kYADSetModeApp:
        case kYADSetModeVor:
        case kYADSetModeMap:
        // The offset from kYADSetModeApp becomes the mode, so the four set codes give four
        // consecutive mode values starting at 0.
        case kYADSetModePln: record.mode = command - kYADSetModeApp; break;
        case kYADRangeUp: record.range = RangeUp(record.range); break;
        case kYADRangeDown: record.range = RangeDown(record.range); break;
        case kYADSetRange: {
            float range = 0.0f;
            // The argument's bits are read as a float. A caller passes a range by putting a
            // float's bit pattern into the integer.
            std::memcpy(&range, &argument, sizeof(range));
            // NaN, zero or a negative range would reach the displays' divisions.
            if (IsAcceptedRange(range)) record.range = range;
            break;
        }
        case kYADCtr: Toggle(record.ctr); break;
        // Weather and terrain exclude each other: switching one on clears the other, and switching
        // one off leaves the other as it is.
        case kYADWxr:
            Toggle(record.wxr);
            if (record.wxr) record.terr = 0;
            break;
        case kYADSta: Toggle(record.sta); break;
        case kYADWpt: Toggle(record.wpt); break;
        case kYADArpt: Toggle(record.arpt); break;
        case kYADWaypointData: Toggle(record.waypointData); break;
        case kYADTfc: Toggle(record.tfc); break;
        case kYADTerr:
            Toggle(record.terr);
            if (record.terr) record.wxr = 0;
            break;
        case kYADVsd: Toggle(record.vsd); break;
        case kYADPointer1Off:
        case kYADPointer1Vor:
        case kYADPointer1Adf: SetPointer(1, command - kYADPointer1Off + 1); break;
        case kYADPointer2Off:
        case kYADPointer2Vor:
        case kYADPointer2Adf: SetPointer(2, command - kYADPointer2Off + 1); break;
        default: break;  // 28 and unknown codes
    }
}

void PanelState::BaroStep(float delta) {
    // In standard mode the knob changes the preselect and the active value stays at 1013.
    // Otherwise it changes the active value, and the preselect follows it.
    float& value = record.std ? record.baroPreselect : record.baroActive;
    // The bound is checked before the step. So 1084 still goes up to 1085, and 745 still goes down
    // to 744, after which the value stops.
    if ((delta > 0.0f && value <= kBaroHighest) || (delta < 0.0f && value >= kBaroLowest)) value += delta;
    if (!record.std) record.baroPreselect = record.baroActive;
    SendBaro();
}

void PanelState::ToggleStd() {
    Toggle(record.std);
    // Example: active 1020, then STD on, and both values become 1013. Two steps up make the
    // preselect 1015. STD off then makes 1015 active.
    if (record.std) {
        record.baroActive = kStandardBaro;
        record.baroPreselect = kStandardBaro;
    } else {
        record.baroActive = record.baroPreselect;
    }
    SendBaro();
}

// Position 2 sets only the VOR flag and position 3 only the ADF flag. Position 1 clears both.
void PanelState::SetPointer(int which, int position) {
    switchPosition[which - 1] = position;
    uint8_t& vor = which == 1 ? record.vor1 : record.vor2;
    uint8_t& adf = which == 1 ? record.adf1 : record.adf2;
    vor = position == 2 ? 1 : 0;
    adf = position == 3 ? 1 : 0;
}

void PanelState::SendBaro() {
    // Sent under the lock, so the simulator link gets the settings in the order they were made.
    if (!system) return;
    DataBaroSet baro;
    baro.hectopascals = record.baroActive;
    system->SetData(kDataBaroSet, &baro);
}

}  // namespace Yad
