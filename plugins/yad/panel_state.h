// One display control panel's published record (block 39 or 40) and every change to it: the
// panel's own controls and the commands of writes 17 and 18 arrive as the same command codes,
// from the render thread and from the sender's thread, and are applied one at a time.
#pragma once

#include <cstdint>
#include <mutex>

#include "varnel/data_yad.h"

class ISystem;

namespace Yad {

class PanelState {
public:
    /// Sends the start barometric setting (1013 hPa) to the simulator link.
    explicit PanelState(ISystem* system);
    PanelState(const PanelState&) = delete;
    PanelState& operator=(const PanelState&) = delete;

    /// The published record; readers take it by pointer and never write it.
    DataYAD* Record() { return &record; }
    /// A command code of DataYADCommand; codes outside 1..37 do nothing.
    void Apply(int32_t command, int32_t argument = 0);
    /// Position of VOR/ADF switch 1 or 2: 1 middle, 2 top (VOR), 3 bottom (ADF).
    int SwitchPosition(int which) const;

private:
    void BaroStep(float delta);
    void ToggleStd();
    void SetPointer(int which, int position);
    void SendBaro();

    ISystem* system;
    mutable std::mutex lock;
    DataYAD record;
    int switchPosition[2] = {2, 2};
};

}  // namespace Yad
